/*
 * Turns calls from the match and input on the screen into changes of panels, bars, labels and
 * popups. Awake takes the InGameGui role if it is free and OnEnable subscribes to queue changes;
 * Update then moves the banner and polls the referee for things to announce, and LateUpdate copies
 * the score to the slider. The referee is looked up through the cue controller at each use, so it
 * may be absent, and methods that need it then do less or nothing. Timed hiding goes through
 * Invoke, and the tap-to-resume overlay stops the game through the shared time scale.
 */
#include "ingame_ui/InGameGuiController.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ingame_ui/BallTypeMessageGUI.h"
#include "ingame_ui/ClockText.h"
#include "ingame_ui/InGameUI.h"
#include "ingame_ui/PopupData.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/ProfileUI.h"
#include "ingame_ui/StarSliderUI.h"
#include "ingame_ui/TimedButton.h"
#include "match/GameManager.h"
#include "match/InGameServerController.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"

#include <cmath>

using Korvane::UI::Popup::PopupSystem;
namespace Popup = Korvane::UI::Popup;

namespace {
// Without a menu controller this answers false, so callers treat the match as one against a human.
bool PlayWithAI() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI;
}
// Tests the whole parent chain: a panel that is active itself but sits under an inactive parent
// does not count as shown. Null counts as hidden.
bool Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}
// Works on the object's own flag, not on what is visible, so flipping under an inactive parent
// still changes the state.
void Flip(engine::GameObject* object) {
    if (object) object->SetActive(!object->activeSelf());
}
void SetLabel(engine::ui::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
// A button with neither text nor callback means "no button" and becomes null. Text without a
// callback still makes a button.
Popup::ButtonDataPtr ToPopup(const InMatchInterface::ButtonData& data) {
    if (data.text.empty() && !data.callback) return nullptr;
    return std::make_shared<Popup::ButtonData>(data.text, data.callback);
}
std::shared_ptr<Popup::CurrencyButtonData> ToPopup(const InMatchInterface::CurrencyButtonData& data) {
    using Price = Korvane::UI::CurrencyCore::CurrencyUI::Currency;
    // Gold maps to Bets; every other match currency falls through to Bills.
    const Price price = data.currency == ::Currency::Gold ? Price::Bets : Price::Bills;
    return std::make_shared<Popup::CurrencyButtonData>(data.text, data.callback, price, data.value);
}
} // namespace

// Null when the cue controller is gone, has no game manager, or holds one of another type, so
// callers test the result each time.
GameManager* InGameGuiController::Referee() const {
    CueController* cue = m_cueController.Get();
    return cue ? dynamic_cast<GameManager*>(cue->gameManager.Get()) : nullptr;
}

// The instance is found, not registered: a second controller in a scene never takes the role.
void InGameGuiController::Awake() {
    // Built before OnEnable, which hands this same object to the back manager; OnDisable needs it
    // again to unregister.
    BackConfig = std::make_shared<Korvane::Core::BackManager::BackConfig>(
        0, [this] { Back(); }, false);
    // A match screen already answering (a test's stand-in) keeps the role.
    if (!InGameGui::Current()) {
        InGameGui::SetCurrent(this);
        m_registered = true;
    }
    vibrate = Consts::Vibration;
    if (ServerController* holder = ServerController::instance()) {
        const bool human = !PlayWithAI();
        // The messenger button stays for a human opponent and also for a bot that the server
        // controller reports through aiBot.
        if (m_messengerButton) m_messengerButton->SetActive(human || holder->aiBot());
    } else if (m_rulesButton) {
        m_rulesButton->SetActive(false);
    }
    // Hides the point limit until a real target arrives, and also captures the label's template
    // while it still holds its placeholder.
    UpdatePointLimit(0);
}

void InGameGuiController::OnDestroy() {
    // The role is given up only if it is still held here; another screen may have been made
    // current since Awake.
    if (m_registered && InGameGui::Current() == this) InGameGui::SetCurrent(nullptr);
    m_registered = false;
    // The handler captures this object, so it must not outlive it on the referee.
    if (GameManager* referee = m_watched.Get()) referee->onTurnChange.RemoveOwner(this);
    Singleton::OnDestroy();
}

void InGameGuiController::OnEnable() {
    Korvane::Core::BackManager::RegisterBack(BackConfig);
    if (ServerController* holder = ServerController::instance())
        holder->OnChangeQueueEvent.Add([this](bool mine) { OnChageQueue(mine); }, this);
}

// Mirrors OnEnable. The queue handler is removed by owner because the lambda itself cannot be
// compared.
void InGameGuiController::OnDisable() {
    Korvane::Core::BackManager::UnregisterBack(BackConfig);
    if (ServerController* holder = ServerController::instance()) holder->OnChangeQueueEvent.RemoveOwner(this);
}

void InGameGuiController::Start() {
    HideAll();
    if (Shown(m_messageObject)) m_messageObject->SetActive(false);
    m_bannerProgress = 0.0f;
}

// True while a listed overlay or a popup is up. The ordinary panels are the concern of uiInScreen,
// so an open menu alone does not answer true here unless it is also in pauseOverlays.
bool InGameGuiController::NeedToPause() const {
    for (const engine::GameObject* overlay : pauseOverlays)
        if (Shown(overlay)) return true;
    return PopupSystem::IsVisible();
}

bool InGameGuiController::uiInScreen() const {
    return Shown(m_ballSpinUI) || Shown(m_menu) || Shown(m_cueInventoryUI) || Shown(m_optionsUI) ||
           Shown(m_tapToResume) || Shown(m_chatPanel);
}

// Follows the turn: the spin button and power slider accept input only while the queue is the
// local player's.
void InGameGuiController::OnChageQueue(bool myQueue) {
    if (m_controlsTween) m_controlsTween(myQueue);
    if (m_spinButton) {
        if (m_powerSlider) m_powerSlider->interactable = myQueue;
        m_spinButton->interactable = myQueue;
    }
}

// The banner.

void InGameGuiController::ShowGameInfo(const std::string& text, bool warning, float time) {
    (void)warning;
    if (!m_messageLabel || !m_messageObject) return;
    m_banner = text;
    // A new text replaces the old one in place. The slide progress is not reset, so a banner
    // already down stays down and one on its way out turns back from where it is.
    m_messageLabel->SetText(text);
    m_messageObject->SetActive(true);
    // Undoes a hide in progress; otherwise the object would be switched off the next time the
    // progress reaches 0.
    m_bannerHideWhenDone = false;
    PlayBanner(true);
    // The previous message's timer must go first, or it would cut this one short. With a time of 0
    // or less no new timer starts and the banner stays until HideGameInfo or another timed
    // message.
    CancelInvoke("HideGameInfo");
    if (time > 0.0f)
        Invoke(
            "HideGameInfo", [this] { HideGameInfo(); }, time);
}

// Only starts the slide back. The object stays active, and BannerShown can stay true, until Update
// has brought the progress to 0.
void InGameGuiController::HideGameInfo() {
    m_bannerHideWhenDone = true;
    PlayBanner(false);
}

bool InGameGuiController::BannerShown() const {
    return Shown(m_messageObject);
}

const std::string& InGameGuiController::BannerText() const {
    return m_banner;
}

void InGameGuiController::PlayBanner(bool forward) {
    m_bannerForward = forward;
}

void InGameGuiController::Update() {
    if (m_messageObject && m_messageObject->activeSelf()) {
        // Share of the full slide covered this frame: 0.063 s out of 0.63 s gives 0.1, so ten such
        // frames complete it.
        const float step = engine::Time::Get().deltaTime / BANNER_SECONDS;
        m_bannerProgress += m_bannerForward ? step : -step;
        if (m_bannerProgress >= 1.0f) m_bannerProgress = 1.0f;
        if (m_bannerProgress <= 0.0f) {
            m_bannerProgress = 0.0f;
            // The object is switched off only at the end of a requested hide, not when a fresh
            // banner starts at 0.
            if (m_bannerHideWhenDone) {
                m_bannerHideWhenDone = false;
                m_messageObject->SetActive(false);
            }
        }
        // Slides down from above the top edge, easing in.
        if (auto* rect = m_messageObject->GetComponent<engine::ui::RectTransform>()) {
            const float s = m_bannerProgress;
            // Smoothstep, flat at both ends. At 0.25 it gives 0.0625 * 2.5 = 0.156, at 0.5 exactly
            // 0.5.
            const float eased = s * s * (3.0f - 2.0f * s);
            // Offset from the resting place at y = 0. With a height of 60 the hidden position is
            // 100, half-way is 50 and fully shown is 0.
            rect->anchoredPosition.y = (1.0f - eased) * (rect->sizeDelta.y + 40.0f);
        }
    }
    Announce();
}

// What the screen says by itself: whose turn, a foul carried into the turn change, ball in hand,
// the groups once given.
void InGameGuiController::Announce() {
    GameManager* referee = Referee();
    // The referee can appear late or be replaced, so the turn subscription follows it here: off
    // the old one, onto the new one. Resetting m_lastTableOpen lets the new match announce its
    // groups.
    if (referee != m_watched.Get()) {
        if (GameManager* old = m_watched.Get()) old->onTurnChange.RemoveOwner(this);
        m_watched = referee;
        if (referee) referee->onTurnChange.Add([this](bool player) { OnTurnChanged(player); }, this);
        m_lastTableOpen = true;
    }
    // Leaving here keeps the remembered states as they are, so a change that happens while
    // announcements are off is still noticed once they resume, if it still holds.
    if (!referee || !announceTurns || InPostMatch) return;
    auto& texts = engine::ui::Localization::Current();
    const ServerController* holder = ServerController::instance();
    // Fires on the single frame where the table goes from open to closed, which under the standard
    // rule is when the groups are given.
    if (referee->GetGameRule() == GameRule::Standard && m_lastTableOpen && !referee->TableIsOpened) {
        const std::string key = referee->GetBallType() == BallType::Stripe ? "GAME_BALLTYPE-1" : "GAME_BALLTYPE1";
        ShowGameInfo(texts.Format("GAME_YOUARETYPE", {texts.Get(key)}), false, 3.0f);
    }
    m_lastTableOpen = referee->TableIsOpened;
    const CueController* cue = m_cueController.Get();
    // Ball in hand needs the cue's state machine to allow moving the ball and the turn to be the
    // local player's.
    const bool inHand = cue && cue->fsm && cue->fsm->moveInTable() && holder && holder->IsMyQueue;
    // Announced on the rising edge only, and not for the opening shot.
    if (inHand && !m_lastBallInHand && !referee->isFirstShot) {
        const std::string line = texts.Get("GAME_BALLINHAND");
        // A banner still on screen, such as the turn message, is extended by a line instead of
        // being overwritten. "Your turn" becomes "Your turn" with the ball-in-hand text under it,
        // and the 3 seconds start again.
        ShowGameInfo(BannerShown() && !m_banner.empty() ? m_banner + "\n" + line : line, false, 3.0f);
    }
    m_lastBallInHand = inHand;
}

// Runs from the referee's event, not from polling. Any foul text is put on its own line above the
// turn line, so both are read in one banner.
void InGameGuiController::OnTurnChanged(bool isPlayerTurn) {
    if (!announceTurns || InPostMatch) return;
    GameManager* referee = Referee();
    const ServerController* holder = ServerController::instance();
    // Nothing is announced while the menu buttons are active.
    if (!referee || !holder || holder->menuButtonsIsActive) return;
    auto& texts = engine::ui::Localization::Current();
    std::string text = referee->GameInfoErrorText;
    if (!text.empty()) text += "\n";
    text += isPlayerTurn ? texts.Get("GAME_YOURTURN") : texts.Format("GAME_OPPONENTTURN", {holder->otherName});
    ShowGameInfo(text, !referee->GameInfoErrorText.empty(), 2.0f);
}

void InGameGuiController::ShowOtherMessage(const std::string& message) {
    if (m_chatLabel) m_chatLabel->SetText(message);
    if (m_chatPanel) m_chatPanel->SetActive(true);
}

// Sending a message closes the chat panel, while receiving one opens it.
void InGameGuiController::ShowMyMessage(const std::string& message) {
    if (Shown(m_chatPanel)) m_chatPanel->SetActive(false);
    if (m_chatLabel) m_chatLabel->SetText(message);
}

// Limits and counters.

void InGameGuiController::UpdatePointLimit(int points) {
    if (m_pointLimit) m_pointLimit->SetActive(points > 0);
    if (!m_pointLimitLabel) return;
    // The label's first text is kept as the template, because after the first write the label
    // holds a number and no longer a placeholder.
    if (PointLimitStructure.empty()) PointLimitStructure = m_pointLimitLabel->text;
    std::string text = PointLimitStructure;
    const std::string value = std::to_string(points);
    // Every "{0}" is replaced, and the search resumes behind the inserted number. "First to {0}"
    // with 50 becomes "First to 50".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    m_pointLimitLabel->SetText(text);
}

void InGameGuiController::UpdatePointLimit() {
    const ServerController* holder = ServerController::instance();
    UpdatePointLimit(holder ? holder->PointsTarget : 0);
}

// Only ever hides the counter, when the match has no shot limit; it does not show it again.
void InGameGuiController::UpdateShotsCounterUI() {
    if (!Shown(m_shotsCounter) || !Referee()) return;
    const ServerController* holder = ServerController::instance();
    if (!holder || holder->maxShots <= 0) m_shotsCounter->SetActive(false);
}

void InGameGuiController::ShotsCounterAnimation(const std::string& value) {
    // The minus sign is added here, so callers pass the bare amount: "2" shows as "-2".
    SetLabel(m_shotsIndicatorTweenLabel, "-" + value);
    if (m_shotsIndicatorTween) {
        // Replayed from the start, like a tween group played forward again.
        m_shotsIndicatorTween->SetActive(false);
        m_shotsIndicatorTween->SetActive(true);
        Invoke(
            "HideShotsIndicator", [this] { m_shotsIndicatorTween->SetActive(false); }, 1.2f);
    }
}

void InGameGuiController::ShotsCounterAnimation(int difference) {
    ShotsCounterAnimation(std::to_string(difference));
}

void InGameGuiController::UpdateSubText(const std::string& text) {
    if (hud) hud->UpdateSubText(text);
}

void InGameGuiController::ShowPostMatch(GameManager& referee, bool isWinner) {
    // Must come before InPostMatch is set: ToggleTapToResume refuses to act after the match, so an
    // open resume overlay would stay up with time stopped.
    HideAll();
    InPostMatch = true;
    // The stars are brought up to the final score before the post-match flow takes over.
    CalcStars();
    if (postMatch) postMatch(referee, isWinner);
}

void InGameGuiController::Back() {
    ToggleMenu();
}

// The bars and the score bar.

void InGameGuiController::ShowBarBalls(bool player, const std::vector<BallController*>& balls) {
    if (Korvane::UI::InGame::ProfileUI* bar = player ? playerBar : enemyBar) bar->ShowBalls(balls);
}

void InGameGuiController::HideBarBall(bool player, const BallController& ball) {
    if (Korvane::UI::InGame::ProfileUI* bar = player ? playerBar : enemyBar) bar->HideBall(ball);
}

// The bar of the player who is not on turn is the dark one, hence the opposite values.
void InGameGuiController::ChangeDarkness(bool isPlayerTurn) {
    if (playerBar) playerBar->ChangeDarkness(!isPlayerTurn);
    if (enemyBar) enemyBar->ChangeDarkness(isPlayerTurn);
}

void InGameGuiController::SetTurnTimer(bool player, const std::string& text, float fill) {
    if (Korvane::UI::InGame::ProfileUI* bar = player ? playerBar : enemyBar) bar->SetTurnTimer(text, fill);
}

void InGameGuiController::RefreshBars() {
    if (playerBar) {
        // Set before the refresh so that RefreshUI already sees whose bar it is.
        playerBar->IsPlayerBar = true;
        playerBar->RefreshUI();
    }
    if (enemyBar) enemyBar->RefreshUI();
    if (scoreSlider)
        if (const GameManager* referee = Referee()) scoreSlider->maxValue = referee->MaxScore;
}

void InGameGuiController::DateSynced() {
    Korvane::UI::TimedButton::DateSynced();
}

// Balls back on the table (an undo, extra balls) show their icons again.
void InGameGuiController::RefreshTurn() {
    const CueController* cue = m_cueController.Get();
    for (Korvane::UI::InGame::ProfileUI* bar : {playerBar, enemyBar}) {
        if (!bar) continue;
        bar->RefreshTurn();
        // BallsInPlay may hold balls that have been destroyed, so each is checked first. Every
        // living ball is passed to both bars.
        if (cue)
            for (BallController* ball : cue->BallsInPlay)
                if (engine::IsAlive(ball)) bar->ShowBall(*ball);
    }
}

// False means the animation did not start and onEnd was dropped without being called, so the
// caller has to carry on by itself.
bool InGameGuiController::SliderPosAdd(std::function<void()> onEnd, bool isWinner) {
    if (!playerBar || !playerBar->gameObject().activeInHierarchy()) return false;
    playerBar->SliderPosAdd(std::move(onEnd), isWinner);
    return true;
}

void InGameGuiController::SyncScoreSlider() const {
    const GameManager* referee = Referee();
    if (!scoreSlider || !referee) return;
    // A MaxScore of 0 leaves the slider's earlier range in place instead of collapsing it.
    if (referee->MaxScore > 0.0f) scoreSlider->maxValue = referee->MaxScore;
    scoreSlider->SetValue(referee->Score(), false);
}

// The slider is synced first so the stars are judged against the current score. Null entries are
// skipped and do not count.
int InGameGuiController::StarsComplete() const {
    SyncScoreSlider();
    int reached = 0;
    for (Korvane::UI::InGame::StarSliderUI* star : stars)
        if (star && star->CalcSlider()) ++reached;
    return reached;
}

// Wanted for the CalcSlider call on each star; the count is dropped.
void InGameGuiController::CalcStars() {
    (void)StarsComplete();
}

void InGameGuiController::LateUpdate() {
    SyncScoreSlider();
}

// The popup view.

void InGameGuiController::Confirm(const std::string& title, const std::string& description, const ButtonData& close,
                                  const ButtonData& confirm) {
    PopupSystem::Confirm(title, description, ToPopup(close), ToPopup(confirm));
}

bool InGameGuiController::LevelFail(const std::string& title, const std::string& description,
                                    const CurrencyButtonData& confirm, const ButtonData& close, int starCount) {
    // Reports that no popup could be shown, so that the match can take another way out.
    if (!PopupSystem::Instance()) return false;
    PopupSystem::LevelFail(title, description, ToPopup(confirm), ToPopup(close), starCount);
    return true;
}

void InGameGuiController::BuyBooster(Booster& booster, std::function<void()> onConfirm,
                                     std::function<void()> onCancel) {
    PopupSystem::BuyBooster(booster, std::move(onConfirm), std::move(onCancel));
}

void InGameGuiController::Buy(const std::string& title, const std::string& description,
                              const CurrencyButtonData& buyButton, const ButtonData& close) {
    PopupSystem::Buy(title, description, ToPopup(buyButton), ToPopup(close));
}

void InGameGuiController::ChangeScreen(bool state, bool cleanHistory, bool doAnimation) {
    if (PopupSystem* view = PopupSystem::Instance()) view->ChangeScreen(state, cleanHistory, doAnimation);
}

// Panels.

void InGameGuiController::ToggleMenu() {
    Flip(m_menu);
}

void InGameGuiController::ToggleBallSpinUI() {
    const ServerController* holder = ServerController::instance();
    // The spin panel answers only on the local player's turn.
    if (holder && holder->IsMyQueue) Flip(m_ballSpinUI);
}

void InGameGuiController::ToggleCueInventoryUI() {
    // The menu is closed first so that the two panels are not open together.
    if (Shown(m_menu)) ToggleMenu();
    Flip(m_cueInventoryUI);
}

void InGameGuiController::ToggleOptions() {
    Flip(m_optionsUI);
}

void InGameGuiController::ToggleMessageUI() {
    Flip(m_chatPanel);
}

void InGameGuiController::ToggleTapToResume() {
    if (InPostMatch || !m_tapToResume) return;
    Flip(m_tapToResume);
    // Time follows the overlay's new state, so this must come after the flip.
    engine::Time::Get().timeScale = m_tapToResume->activeSelf() ? 0.0f : 1.0f;
}

// Each panel is tested before its toggle is called, since toggling a closed panel would open it.
// The toggles are used instead of a plain SetActive so that side effects run, above all the
// restored time scale.
void InGameGuiController::HideAll() {
    if (m_ballSpinUI && m_ballSpinUI->activeSelf()) ToggleBallSpinUI();
    if (m_menu && m_menu->activeSelf()) ToggleMenu();
    if (m_cueInventoryUI && m_cueInventoryUI->activeSelf()) ToggleCueInventoryUI();
    if (m_optionsUI && m_optionsUI->activeSelf()) ToggleOptions();
    if (m_tapToResume && m_tapToResume->activeSelf()) ToggleTapToResume();
    if (m_chatPanel && m_chatPanel->activeSelf()) ToggleMessageUI();
}

void InGameGuiController::OnApplicationPause(bool paused) {
    if (!paused) return;
    // A match with a server controller and no AI opponent is not stopped, as the opponent plays
    // on.
    if (ServerController::instance() && !PlayWithAI()) return;
    const GameManager* referee = Referee();
    if (!referee || !referee->CalculateShotTime || referee->GamePaused) return;
    // Also closes a resume overlay that is already up, so the toggle below opens it and does not
    // close it.
    HideAll();
    ToggleTapToResume();
}

// Rules and limits.

void InGameGuiController::ShowRules() {
    const ServerController* holder = ServerController::instance();
    if (!holder) return;
    const char* title = "GAMEMODE_SIMPLE";
    const char* text = "GAMEMODE_SIMPLE_RULES";
    // The standard rule wins over a point target; a target matters only under the other rules, and
    // without one the simple rules are shown.
    if (holder->gameRule() == GameRule::Standard) {
        title = "GAMEMODE_8BALL";
        text = "GAMEMODE_8BALL_RULES";
    } else if (holder->PointsTarget > 0) {
        title = "GAMEMODE_POINTS";
        text = "GAMEMODE_POINTS_RULES";
    }
    auto& texts = engine::ui::Localization::Current();
    PopupSystem::Confirm(texts.Get(title), texts.Get(text), PopupSystem::HideButton(texts.Get("GENERIC_OKAY")), nullptr,
                         true, false);
}

void InGameGuiController::ShowGenericQuickRules() {
    const ServerController* holder = ServerController::instance();
    if (!holder) return;
    // Time may still be stopped by the tap-to-resume overlay.
    engine::Time::Get().timeScale = 1.0f;
    auto& texts = engine::ui::Localization::Current();
    // The two limits are independent: a match with both gets both flags and both indicators.
    if (holder->maxShots > 0) {
        const std::string line = texts.Get("GAME_TURNS") + ": " + std::to_string(holder->maxShots);
        SetLabel(m_shotsFlagLabel, line);
        SetLabel(m_shotsAnnounceText, line);
        if (m_shotsFlagGO) m_shotsFlagGO->SetActive(true);
        ShowTurnIndicator();
    }
    if (holder->timeLimit > 0.0f) {
        std::string clock;
        Korvane::UI::InGame::ClockText(clock, holder->timeLimit);
        const std::string line = texts.Format("GAME_TIMELIMIT", {clock});
        SetLabel(m_timeFlagLabel, line);
        SetLabel(m_timeAnnounceText, line);
        if (m_timeFlagGO) m_timeFlagGO->SetActive(true);
        ShowTimerIndicator();
    }
}

void InGameGuiController::ShowTurnIndicator() {
    if (m_shotsCounterIndicator) m_shotsCounterIndicator->SetActive(true);
    Invoke(
        "HideTurnIndicator", [this] { HideTurnIndicator(); }, INDICATOR_SECONDS);
}

void InGameGuiController::ShowTimerIndicator() {
    if (m_timeLimitIndicator) m_timeLimitIndicator->SetActive(true);
    Invoke(
        "HideTimerIndicator", [this] { HideTimerIndicator(); }, INDICATOR_SECONDS);
}

void InGameGuiController::HideTurnIndicator() {
    if (m_shotsCounterIndicator) m_shotsCounterIndicator->SetActive(false);
}

void InGameGuiController::HideTimerIndicator() {
    if (m_timeLimitIndicator) m_timeLimitIndicator->SetActive(false);
}

// The price is passed as a positive number and shown as a deduction: 5 becomes "-5 ".
void InGameGuiController::RechargeNotification(int price, float duration) {
    if (m_rechargeNotification) m_rechargeNotification->SetActive(true);
    SetLabel(m_rechargeNotificationLabel, "-" + std::to_string(price) + " ");
    Invoke(
        "RechargeNotificationHide", [this] { RechargeNotificationHide(); }, duration);
}

void InGameGuiController::RechargeNotificationHide() {
    if (m_rechargeNotification) m_rechargeNotification->SetActive(false);
}

void InGameGuiController::ShowBallTypeInfo(int balltype) {
    if (m_ballTypeMessage) m_ballTypeMessage->Show(balltype);
}

void InGameGuiController::Vibrate() {
    // The desktop has no vibration motor; the request is only logged.
    if (vibrate && !InPostMatch) engine::Log::Info("[InGameGuiController] Vibrate");
}

void InGameGuiController::ToggleTableUI() {
    CueController* cue = m_cueController.Get();
    if (!cue) return;
    // Steps to the next table and wraps: with 4 tables, 1 goes to 2 and 3 goes back to 0.
    cue->tableIndex(cue->tableIndex() + 1 >= Consts::tablesCount ? 0 : cue->tableIndex() + 1);
    engine::Log::Info("[InGameGuiController] Table " + std::to_string(cue->tableIndex()));
}

// Leaving the match.

void InGameGuiController::GoToMenu() {
    GameManager* referee = Referee();
    // Offline and AI matches have no session to close, so the referee leaves directly, or the menu
    // does when there is no referee.
    if (PlayWithAI() || !InGameServerController::hasInstance()) {
        if (referee)
            referee->GoToMenu(true);
        else if (auto* menu = MenuControllerGenerator::controller())
            menu->OnGoBack();
        return;
    }
    if (MasterServerGUI::connected()) {
        // Marked as quitting before the connection is dropped, so the flag is already up when the
        // disconnect takes effect.
        InGameServerController::instance()->quiting(true);
        MasterServerGUI::Disconnect();
    } else {
        InGameServerController::instance()->QuitGame();
    }
}

void InGameGuiController::Forfeit() {
    // Only a full stop is lifted; any other time scale is left as it is.
    if (engine::Time::Get().timeScale == 0.0f) engine::Time::Get().timeScale = 1.0f;
    if (Shown(m_menu)) ToggleMenu();
    // Passes false where GoToMenu and NextLevelFlow2 pass true.
    if (GameManager* referee = Referee())
        referee->GoToMenu(false);
    else if (auto* menu = MenuControllerGenerator::controller())
        menu->OnGoBack();
}

void InGameGuiController::NextLevelFlow2() {
    if (GameManager* referee = Referee()) referee->GoToMenu(true);
}
