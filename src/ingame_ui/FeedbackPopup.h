#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class PopupMan;
namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine
namespace Plimber {
class AbsTweener;
}

// The rating popup of the older popup: one to five stars and a suggestion, posted to a web form.
// Its outcome moves the review counters the older menu reads before it asks again.
class FeedbackPopup final : public engine::Behaviour {
public:
    // Settings naming the form endpoints; nothing is posted while they are unset.
    static constexpr const char* ENDPOINT_SETTING = "rating_feedback_url";
    static constexpr const char* MP_ENDPOINT_SETTING = "rating_feedback_mp_url";
    static constexpr const char* RATE_FIELD = "entry.975739526";
    static constexpr const char* REPORT_FIELD = "entry.1847150678";
    static constexpr int STARS = 5;
    static constexpr int SECOND_RATER_PRIZE = 10;

    using Form = std::vector<std::pair<std::string, std::string>>;
    // Sends a form and answers whether it went through; the game's HTTP client when unset.
    inline static std::function<void(const std::string& url, const Form& form, std::function<void(bool)> done)> Post;
    // Asked after a single-player send of four or five stars; the store review when unset.
    inline static std::function<void()> StoreReview;

    engine::Ref<engine::ui::Text> m_messageLabel;
    engine::Ref<engine::ui::Text> m_cueTitleLabel;
    engine::Ref<engine::ui::Text> m_cashLabel;
    engine::Ref<engine::ui::Text> m_suggestionLabel;
    int m_rewardCueIndex = 0;
    int m_cashReward = 50;
    std::array<engine::Ref<engine::ui::Image>, STARS> m_stars;
    // Tints of the gold star sprite: as drawn when lit, dimmed when not.
    std::array<engine::Color, 2> m_starColors{engine::Color::White(), engine::Color(0.3f, 0.4f, 0.5f, 0.8f)};
    std::array<engine::Ref<Plimber::AbsTweener>, 4> m_tweens;
    engine::Ref<engine::GameObject> m_blocker;
    engine::Ref<engine::GameObject> m_cuePrizeContainer;
    engine::Ref<engine::GameObject> m_cashPrizeContainer;

    // Builds the popup into the older popup's feedback group and binds it there.
    static FeedbackPopup* Attach(PopupMan& man);

    void Init(bool multiplayer);
    void Rate(int rate);
    void Rate1() { Rate(1); }
    void Rate2() { Rate(2); }
    void Rate3() { Rate(3); }
    void Rate4() { Rate(4); }
    void Rate5() { Rate(5); }
    void SendFeedback();
    void SetupCueCard() {}
    // What the player typed; the placeholder counts as nothing typed.
    void SetSuggestion(const std::string& text);

    int rate() const { return m_rate; }
    bool multiplayer() const { return m_multiplayer; }
    int cashPrize() const { return m_cashPrize; }
    // The report line posted with the rating.
    std::string ReportText() const;

private:
    engine::Routine FeedbackRoutine();
    void Finish(bool success);
    void ResetTweens();

    int m_rate = 0;
    bool m_initialized = false;
    bool m_multiplayer = false;
    int m_cashPrize = 0;
};
