#pragma once

#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Graphic;
class Image;
class Text;
} // namespace ui
} // namespace engine

// One club table of the older menu's carousel: title, prize and stake, rules, a lock for career levels
// not yet reached and a not-enough mark while the stake is out of reach; its button starts the match.
class ClubCard final : public engine::Behaviour {
public:
    enum Label { Title, Location, PrizeCaption, Prize, StakeCaption, Stake, Rules, NotEnough, FreeCoins, LABELS };
    // The carousel's centre along x, where a card is at full size.
    static constexpr float CENTER_X = 42.0f;

    std::vector<engine::Ref<engine::ui::Text>> m_labels;
    engine::Ref<engine::ui::Image> m_flag;
    std::vector<engine::Ref<engine::ui::Graphic>> m_color;
    engine::Ref<engine::GameObject> m_notEnough;
    engine::Ref<engine::GameObject> m_locked;
    engine::Ref<engine::GameObject> m_freeVideoButton;
    float centerX = CENTER_X;

    ClubCard* Setup(const std::string& location, const std::string& icon, int level, bool colorIcon,
                    engine::Color color, const std::string& gameIcon, const MatchDetails& details,
                    const MatchReward& reward);
    void SetupLabels();
    void UpdateCard();
    void OnGoldUpdate() { UpdateCard(); }
    void StartMatch();
    void InviteFriendMatch();
    void VideoButton();
    void NotEnoughtCurrency();

    const MatchDetails* matchDetails() const { return m_details ? &*m_details : nullptr; }
    const MatchReward* matchReward() const { return m_rewards ? &*m_rewards : nullptr; }
    bool aiMatch() const { return m_details && m_details->aiLevel() > 0; }
    bool careerMatch() const { return m_level >= 0; }
    const std::string& coloredTitle() const { return m_coloredTitle; }
    bool locked() const;

    // Full size at the centre, 0.63 from 3.7 % of it away on either side.
    static float CarouselScale(float x, float center = CENTER_X);
    // "[RRGGBB]title[-]".
    static std::string ColoredTitle(engine::Color color, const std::string& title);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void SetLabel(Label index, const std::string& text);
    bool StakeShort() const;

    std::optional<MatchDetails> m_details;
    std::optional<MatchReward> m_rewards;
    std::string m_coloredTitle;
    std::string m_ingameIcon;
    int m_level = -1;
    bool m_initialized = false;
    float m_lastScale = 0.0f;
};
