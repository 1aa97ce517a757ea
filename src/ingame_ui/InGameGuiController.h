/*
 * Declares the link between the match and the widgets of its screen. The match calls in through
 * the InGameGui overrides, the screen's controls call the toggles, and the engine's per-frame
 * calls drive the banner and the score. Widget pointers start as null and may stay so: a step
 * whose widget is missing is skipped. They are plain pointers, and this class does not delete what
 * they point to.
 */
#pragma once

#include "engine/core/Ref.h"
#include "foundation/framework/Singleton.h"
#include "foundation/uikit/BackManager.h"
#include "match/InGameGui.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Selectable;
class Slider;
class Text;
} // namespace ui
} // namespace engine
class CueController;
class BallTypeMessageGUI;

namespace Korvane::UI::InGame {
class InGameUI;
class ProfileUI;
class StarSliderUI;
} // namespace Korvane::UI::InGame

// The match screen's controller: its panels and overlays, the banner, the shot and time limit
// indicators, the point limit, the rules, and the two questions the match polls every frame:
// must the game wait (NeedToPause) and does a panel cover the table (uiInScreen).
class InGameGuiController final : public Plimber::Singleton<InGameGuiController>, public InGameGui {
public:
    // Length of the banner's full slide in one direction; a reversal half-way takes only the time
    // already spent.
    static constexpr float BANNER_SECONDS = 0.63f;
    // How long the turn and time indicators stay up before their timed hide.
    static constexpr float INDICATOR_SECONDS = 7.5f;

    // The way to the referee as well: when this is empty, Referee() returns null.
    engine::Ref<CueController> m_cueController;
    engine::GameObject* m_menu = nullptr;
    engine::GameObject* m_ballSpinUI = nullptr;
    engine::GameObject* m_optionsUI = nullptr;
    engine::GameObject* m_cueInventoryUI = nullptr;
    BallTypeMessageGUI* m_ballTypeMessage = nullptr;
    // The banner: its object slides down from the top over BANNER_SECONDS.
    engine::GameObject* m_messageObject = nullptr;
    engine::ui::Text* m_messageLabel = nullptr;
    engine::GameObject* m_rechargeNotification = nullptr;
    engine::ui::Text* m_rechargeNotificationLabel = nullptr;
    // Open and close it through ToggleTapToResume. Switching the object directly would leave the
    // time scale out of step with it.
    engine::GameObject* m_tapToResume = nullptr;
    engine::GameObject* m_messengerButton = nullptr;
    engine::GameObject* m_chatPanel = nullptr;
    engine::ui::Text* m_chatLabel = nullptr;
    engine::ui::Selectable* m_spinButton = nullptr;
    engine::ui::Selectable* m_powerSlider = nullptr;
    // Optional. Called with true when the turn comes to the local player and with false when it
    // leaves.
    std::function<void(bool forward)> m_controlsTween;
    engine::GameObject* m_shotsCounter = nullptr;
    engine::GameObject* m_shotsCounterIndicator = nullptr;
    engine::GameObject* m_shotsIndicatorTween = nullptr;
    engine::ui::Text* m_shotsIndicatorTweenLabel = nullptr;
    engine::ui::Text* m_shotsFlagLabel = nullptr;
    engine::ui::Text* m_shotsAnnounceText = nullptr;
    engine::GameObject* m_shotsFlagGO = nullptr;
    engine::GameObject* m_timeLimitIndicator = nullptr;
    engine::ui::Text* m_timeFlagLabel = nullptr;
    engine::ui::Text* m_timeAnnounceText = nullptr;
    engine::GameObject* m_timeFlagGO = nullptr;
    engine::GameObject* m_pointLimit = nullptr;
    engine::ui::Text* m_pointLimitLabel = nullptr;
    // Point label template with "{0}" where the number goes. Taken from the label when empty, so a
    // text set beforehand takes precedence.
    std::string PointLimitStructure;
    engine::GameObject* m_rulesButton = nullptr;
    // Any of these being visible makes the match wait. Null entries are allowed.
    std::vector<engine::GameObject*> pauseOverlays;

    // The HUD pieces the referee drives through this controller.
    Korvane::UI::InGame::InGameUI* hud = nullptr;
    // The bool parameters named player or playerBar pick between these two: true is this one,
    // false is enemyBar.
    Korvane::UI::InGame::ProfileUI* playerBar = nullptr;
    Korvane::UI::InGame::ProfileUI* enemyBar = nullptr;
    engine::ui::Slider* scoreSlider = nullptr;
    std::vector<Korvane::UI::InGame::StarSliderUI*> stars;
    // What the match screen says on its own: turns, ball in hand, the group.
    bool announceTurns = true;
    // The post-match flow binds itself here.
    std::function<void(GameManager&, bool)> postMatch;

    // Raised by ShowPostMatch and not lowered by this class. While set it silences announcements
    // and vibration and blocks the resume overlay.
    bool InPostMatch = false;
    // Copied from the setting in Awake, so a later change of the setting is not picked up here.
    bool vibrate = false;
    // Created in Awake and registered only while the controller is enabled.
    Korvane::Core::BackManager::Config BackConfig;

    CueController* cueController() const { return m_cueController.Get(); }

    // What the match polls.
    bool NeedToPause() const override;
    bool uiInScreen() const override;

    // Called by the match.
    void OnChageQueue(bool myQueue) override;
    // A time of 0 means no timed hide: the banner stays until it is told to go.
    void ShowGameInfo(const std::string& text) { ShowGameInfo(text, false, 0.0f); }
    void ShowGameInfo(const std::string& text, bool warning, float time);
    // The match interface puts the time before the flag and the overload above puts the flag
    // first, so the arguments are swapped here.
    void ShowGameInfo(const std::string& text, float visibleTime, bool isError) override {
        ShowGameInfo(text, isError, visibleTime);
    }
    void HideGameInfo() override;
    bool BannerShown() const;
    // Keeps the last text even after the banner has gone; ask BannerShown whether it is still
    // visible.
    const std::string& BannerText() const;
    void ShowOtherMessage(const std::string& message);
    void ShowMyMessage(const std::string& message);
    void UpdatePointLimit(int points);
    // Reads the target from the server controller, and without one passes 0, which hides the
    // limit.
    void UpdatePointLimit() override;
    void UpdateShotsCounterUI() override;
    void ShotsCounterAnimation(const std::string& value);
    void ShotsCounterAnimation(int difference) override;
    void UpdateSubText(const std::string& text) override;
    void ShowPostMatch(GameManager& referee, bool isWinner) override;
    void Back();

    // The players' bars and the score bar.
    void ShowBarBalls(bool playerBar, const std::vector<BallController*>& balls) override;
    void HideBarBall(bool playerBar, const BallController& ball) override;
    void ChangeDarkness(bool isPlayerTurn) override;
    void SetTurnTimer(bool playerBar, const std::string& text, float fill) override;
    void RefreshBars() override;
    void DateSynced() override;
    void RefreshTurn() override;
    bool SliderPosAdd(std::function<void()> onEnd, bool isWinner) override;
    int StarsComplete() const override;
    void CalcStars() override;

    // The popup view, for the match.
    void Confirm(const std::string& title, const std::string& description, const ButtonData& close,
                 const ButtonData& confirm) override;
    bool LevelFail(const std::string& title, const std::string& description, const CurrencyButtonData& confirm,
                   const ButtonData& close, int stars) override;
    void BuyBooster(Booster& booster, std::function<void()> onConfirm, std::function<void()> onCancel) override;
    void Buy(const std::string& title, const std::string& description, const CurrencyButtonData& buyButton,
             const ButtonData& close) override;
    void ChangeScreen(bool state, bool cleanHistory, bool doAnimation) override;

    // Bound to the screen's controls.
    void ToggleMenu();
    void ToggleBallSpinUI();
    void ToggleCueInventoryUI();
    void ToggleOptions();
    void ToggleMessageUI();
    void ToggleTapToResume();
    // Called at start, before the post-match flow and before the resume overlay opens on an
    // application pause.
    void HideAll();
    void ShowRules();
    void ShowGenericQuickRules();
    void ShowTurnIndicator();
    void ShowTimerIndicator();
    void HideTurnIndicator();
    void HideTimerIndicator();
    void ShowTimedMatchRules(std::function<void()> onOkay) { (void)onOkay; }
    void ShowTurnMatchRules(std::function<void()> onOkay) { (void)onOkay; }
    void ForceWin() {}
    void RechargeNotification(int price, float duration);
    void RechargeNotificationHide();
    void ShowBallTypeInfo(int balltype);
    void Vibrate();
    void ToggleTableUI();
    void GoToMenu();
    void Forfeit();
    void NextLevelFlow2();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    GameManager* Referee() const;
    // Const because no member changes, though it does move the slider. StarsComplete, itself
    // const, depends on that.
    void SyncScoreSlider() const;
    void PlayBanner(bool forward);
    void Announce();
    void OnTurnChanged(bool isPlayerTurn);

    // The banner's slide: 0 hidden, 1 shown.
    float m_bannerProgress = 0.0f;
    // Direction of the slide: true adds to the progress, false takes away.
    bool m_bannerForward = false;
    // Asks Update to switch the banner object off once the progress is back at 0.
    bool m_bannerHideWhenDone = false;
    // True only if Awake took the InGameGui role, so OnDestroy does not clear one it never held.
    bool m_registered = false;
    // The referee that carries the turn handler. It can lag behind Referee() until the next
    // Announce moves the subscription.
    engine::Ref<GameManager> m_watched;
    // Last frame's value, used to catch the moment the table closes.
    bool m_lastTableOpen = true;
    // Last frame's value, so that ball in hand is announced once and not on every frame.
    bool m_lastBallInHand = false;
    std::string m_banner;
};
