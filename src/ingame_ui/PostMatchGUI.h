#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine
namespace Plimber {
class AbsTweener;
class TweenAlpha;
class TweenScaleU;
} // namespace Plimber

// The older results screen: both players with their ranks, the prize, the experience won on an
// animated level bar, the balances counting up, and the rematch, next level, menu and video
// buttons. The live match ends through the post-match flow; this screen runs only when its own
// widgets call it.
class PostMatchGUI final : public engine::Behaviour {
public:
    static constexpr int VIDEO_REWARD = 100;

    engine::Ref<Plimber::TweenAlpha> m_containerTween;
    std::array<engine::Ref<Plimber::TweenScaleU>, 3> m_playAgainTween;
    // The panels come in by fading: their place is the layout's.
    std::array<engine::Ref<Plimber::TweenAlpha>, 2> m_positionsTween;
    engine::Ref<Plimber::TweenAlpha> m_buttonsTween;
    int m_xFrom = 420;
    engine::Ref<engine::ui::Image> m_title;
    engine::Ref<engine::ui::Button> m_rematchButton, m_nextLevelButton, m_menuButton, m_gotoMPButton;
    engine::Ref<engine::ui::Text> m_rewardVideoLabel;
    engine::Ref<engine::GameObject> m_buttonsGrid;
    engine::Ref<engine::ui::Text> m_playerName, m_playerRank, m_opponentName, m_opponentRank, m_xp, m_prize;
    std::array<engine::Ref<engine::ui::Text>, 2> m_currencyLabels;
    engine::Ref<Plimber::TweenAlpha> m_expTween, m_levelTween;
    engine::Ref<engine::ui::Text> m_levelName, m_levelNumber;
    engine::Ref<engine::ui::Image> m_levelFill;
    engine::Ref<engine::ui::Text> m_playerBet, m_opponentBet;
    std::array<engine::Ref<Plimber::TweenAlpha>, 2> m_rematchTween;

    // The screen's tree under a canvas of its own, inactive until shown.
    static PostMatchGUI* Build(engine::Transform* parent = nullptr);

    bool inScreen() const { return m_inScreen; }
    bool finished() const { return m_finished; }
    void finished(bool value) { m_finished = value; }
    bool HasRewardAction() const { return static_cast<bool>(m_rewardAction); }

    void Show(bool winner);
    engine::Routine PostMatchRoutine(bool winner);
    engine::Routine PlayAgainRoutine();
    void PlayAgain(bool me);
    void OtherCantPlay();
    void ShowRewardedVideo();
    void RewardedVideo(int prize);
    void GiveVideoReward(bool success);
    engine::Routine WaitAndDisconnect();
    engine::Routine UpdateBets(float duration);
    engine::Routine CurrencyAnimationRoutine(int currency, float duration);
    engine::Routine ExpAnimationRoutine(float last, int levelsup, float duration);

    // The label of a count-up at `t` seconds of `duration` from `start` to `target`.
    static int CountAt(int start, int target, float t, float duration);
    // The rewarded-video label of the last results: the localised key and its amount.
    const std::string& RewardLabelKey() const { return m_rewardKey; }

private:
    static bool AgainstComputer();
    void RepositionGrid();
    static void SetActive(engine::Component* c, bool value);

    bool m_inScreen = false;
    bool m_finished = false;
    std::function<void()> m_rewardAction;
    std::string m_rewardKey;
};
