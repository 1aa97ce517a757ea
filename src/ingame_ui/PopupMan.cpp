/*
 * Shows one popup at a time from an array of prepared layouts indexed by type. The public calls
 * all go through Show, which hides the layouts, drops the previous actions and routines and fills
 * the labels; a caller's own actions are stored only afterwards. Action1 and Action2 hide the
 * popup before running the stored action, so that action may open the next one. Timed popups run
 * TimeOut, which m_timeout keeps going and Hide ends. GetCareerPack either charges gold or detours
 * through the coins popup and back.
 */
#include "ingame_ui/PopupMan.h"

#include "boot/Consts.h"
#include "data/GameMath.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/CurrencyGUI.h"
#include "ingame_ui/TimedAdButton.h"

namespace {

engine::ui::Localization& Loc() {
    return engine::ui::Localization::Current();
}

// Labels a type lays out from the texts it is given.
int TextCount(PopupType type) {
    switch (type) {
    case PopupType::Message:
    case PopupType::MessageDark:
    case PopupType::WaitAndTwoActions:
        return 3;
    case PopupType::TwoActions:
    case PopupType::TwoActionsDarkPositive:
    case PopupType::TwoActionsDarkNeutral:
    case PopupType::TwoActionsAndClose:
        return 4;
    case PopupType::Wait:
    case PopupType::WaitTimer:
        return 1;
    case PopupType::WaitAndButton:
    case PopupType::LevelUp:
        return 2;
    // FreeCoin and OutOfTurnsTime get their labels inside Show itself; the other types here take
    // no texts.
    default:
        return 0;
    }
}

} // namespace

void PopupMan::PopupElements::Show(bool value) {
    if (container) container->SetActive(value);
    for (auto& object : misc)
        if (object) object->SetActive(value);
}

void PopupMan::Awake() {
    InitSinglenton(false);
    m_panel = GetComponent<engine::ui::CanvasGroup>();
    if (!Consts::useAds() && m_videoRewardButton) m_videoRewardButton->SetActive(false);
    Hide();
}

// Null while nothing is on screen, so callers must check. The type's value doubles as the array
// index, so a new type needs its own entry at that position.
PopupMan::PopupElements* PopupMan::activeElement() {
    if (!m_inScreen || m_type == PopupType::None) return nullptr;
    return &m_popupElements[static_cast<size_t>(m_type)];
}

// Visibility goes through the canvas group and the object itself stays active.
void PopupMan::ShowPanel(bool value) {
    if (m_panel) {
        m_panel->alpha = value ? 1.0f : 0.0f;
        // A hidden panel must not swallow the taps meant for the screen below.
        m_panel->blocksRaycasts = value;
        m_panel->interactable = value;
    }
}

void PopupMan::ResetActions() {
    m_action1 = nullptr;
    m_action2 = nullptr;
    // Stops the previous popup's countdown, whose end would otherwise act on the popup that
    // replaced it.
    StopAllRoutines();
}

// Clears both stored actions, so callers must set theirs after this returns, not before.
void PopupMan::Show(PopupType type, const std::vector<std::string>& texts) {
    m_type = type;
    // All layouts are hidden before one is shown, so an object listed under two types still ends
    // up visible.
    for (auto& e : m_popupElements)
        e.Show(false);
    ResetActions();
    ShowPanel(true);
    m_inScreen = true;
    PopupElements& element = m_popupElements[static_cast<size_t>(type)];
    element.Show(true);
    // A text without a matching label is dropped quietly, so a layout may leave labels out.
    const auto label = [&](size_t i, const std::string& text) {
        if (i < element.labels.size() && element.labels[i]) element.labels[i]->SetText(text);
    };
    // The smaller of the two counts wins. ShowWait hands a title and an empty button text to a
    // Wait popup, which lays out only the title.
    const int count = TextCount(type);
    for (int i = 0; i < count && i < static_cast<int>(texts.size()); ++i)
        label(static_cast<size_t>(i), texts[static_cast<size_t>(i)]);
    const std::string freeCoins = Loc().Format("POP_REWARDEDVIDEO", {std::to_string(FREE_COINS)});
    if (type == PopupType::FreeCoin) label(0, freeCoins);
    if (type == PopupType::OutOfTurnsTime) {
        // Label 0 gives the reason, 1 the video offer, 2 what the pack brings, either 5 turns or 1
        // minute, and 3 its price.
        label(0, Loc().Get(m_outOfTurns ? "GAME_OUTOFTURNS" : "GAME_OUTOFTIME"));
        label(1, freeCoins);
        label(2, m_outOfTurns ? Loc().Format("POP_GET", {"5", Loc().Get("GAME_TURNS")})
                              : Loc().Format("POP_GET", {"1", Loc().Get("GAME_MINUTES")}));
        label(3, Loc().Format("POP_FOR", {std::to_string(CAREER_PACK_PRICE)}));
    }
}

// A second call does nothing. The stored actions are left alone, because Action1 and Action2 read
// them after hiding.
void PopupMan::Hide() {
    if (!m_inScreen) return;
    m_type = PopupType::None;
    ShowPanel(false);
    m_inScreen = false;
    // Makes a running TimeOut leave its loop without calling its end callback.
    m_timeout = false;
    for (auto& e : m_popupElements)
        e.Show(false);
}

void PopupMan::ShowMessage(const std::string& title, const std::string& text, const std::string& button,
                           std::function<void()> action) {
    Show(PopupType::Message, {title, text, button});
    // Stored after Show, which has just cleared it. Without an action the button only closes the
    // popup.
    if (action) m_action1 = std::move(action);
}

void PopupMan::ShowMessageDark(const std::string& title, const std::string& text, const std::string& button,
                               std::function<void()> action) {
    Show(PopupType::MessageDark, {title, text, button});
    if (action) m_action1 = std::move(action);
}

void PopupMan::ShowTwoActions(const std::string& title, const std::string& text, const std::string& button1,
                              const std::string& button2, std::function<void()> action1,
                              std::function<void()> action2) {
    // The texts follow label order, so button1 lands in label 2 and button2 in label 3, matching
    // action1 and action2.
    Show(PopupType::TwoActions, {title, text, button1, button2});
    if (action1) m_action1 = std::move(action1);
    if (action2) m_action2 = std::move(action2);
}

void PopupMan::ShowTwoActionsAndClose(const std::string& title, const std::string& text, const std::string& button1,
                                      const std::string& button2, std::function<void()> action1,
                                      std::function<void()> action2) {
    Show(PopupType::TwoActionsAndClose, {title, text, button1, button2});
    if (action1) m_action1 = std::move(action1);
    if (action2) m_action2 = std::move(action2);
}

void PopupMan::ShowTwoActionsDark(bool neutral, const std::string& title, const std::string& text,
                                  const std::string& button1, const std::string& button2, std::function<void()> action1,
                                  std::function<void()> action2) {
    Show(neutral ? PopupType::TwoActionsDarkNeutral : PopupType::TwoActionsDarkPositive,
         {title, text, button1, button2});
    if (action1) m_action1 = std::move(action1);
    if (action2) m_action2 = std::move(action2);
}

void PopupMan::ShowWait(const std::string& title, float delay, std::function<void()> onTimeOut,
                        std::function<void(float)> whileTimeOut) {
    ShowWait(PopupType::Wait, title, "", "", {}, {}, delay, std::move(onTimeOut), std::move(whileTimeOut));
}

void PopupMan::ShowWait(const std::string& title, const std::string& button, std::function<void()> action, float delay,
                        std::function<void()> onTimeOut, std::function<void(float)> whileTimeOut) {
    ShowWait(PopupType::WaitAndButton, title, button, "", std::move(action), {}, delay, std::move(onTimeOut),
             std::move(whileTimeOut));
}

void PopupMan::ShowWait(const std::string& title, const std::string& button1, const std::string& button2,
                        std::function<void()> action1, std::function<void()> action2, float delay,
                        std::function<void()> onTimeOut, std::function<void(float)> whileTimeOut) {
    ShowWait(PopupType::WaitAndTwoActions, title, button1, button2, std::move(action1), std::move(action2), delay,
             std::move(onTimeOut), std::move(whileTimeOut));
}

void PopupMan::ShowWaitTimer(const std::string& title, float delay, std::function<void()> onTimeOut,
                             std::function<void(float)> whileTimeOut) {
    ShowWait(PopupType::WaitTimer, title, "", "", {}, {}, delay, std::move(onTimeOut), std::move(whileTimeOut));
}

// The public waits all end up here. Button texts and actions count only for the types that have
// buttons; the time-out callbacks work for each of them.
void PopupMan::ShowWait(PopupType type, const std::string& title, const std::string& button1,
                        const std::string& button2, std::function<void()> action1, std::function<void()> action2,
                        float delay, std::function<void()> onTimeOut, std::function<void(float)> whileTimeOut) {
    if (type == PopupType::WaitAndTwoActions)
        Show(type, {title, button1, button2});
    else
        Show(type, {title, button1});
    if (type == PopupType::WaitAndTwoActions || type == PopupType::WaitAndButton) {
        if (action1) m_action1 = std::move(action1);
        if (action2) m_action2 = std::move(action2);
    }
    // Without a positive delay there is no countdown: the popup stays until something hides or
    // replaces it, and neither callback runs.
    if (delay <= 0.0f) return;
    // Has to be set before the routine starts, since TimeOut's loop tests it first.
    m_timeout = true;
    engine::Ref<engine::ui::Image> fill = m_timerFill;
    // Captures copies and not this, with the fill image held as a Ref that is tested on each call.
    auto progress = [type, fill, whileTimeOut = std::move(whileTimeOut)](float p) {
        if (type == PopupType::WaitTimer && fill) fill->fillAmount = p;
        if (whileTimeOut) whileTimeOut(p);
    };
    StartRoutine(TimeOut(delay, std::move(progress), std::move(onTimeOut)));
}

// Parameters are taken by value because the routine outlives the call that started it.
engine::Routine PopupMan::TimeOut(float delay, std::function<void(float)> progress, std::function<void()> onEnd) {
    // Real time: a wait screen counts down while the game is paused too.
    float elapsed = 0.0f;
    while (elapsed < delay && m_timeout) {
        elapsed += engine::Time::Get().unscaledDeltaTime;
        // The last value can pass 1: with a delay of 2, an elapsed 1.99 plus a 0.02 frame gives
        // 1.005.
        progress(elapsed / delay);
        co_await engine::NextFrame{};
    }
    // Tested again because Hide may have run during the last wait. The popup is not closed here;
    // that is left to the callback.
    if (m_timeout && onEnd) onEnd();
}

void PopupMan::ShowFreeCoins() {
    Show(PopupType::FreeCoin, {});
}

void PopupMan::ShowLevelUp(int level, float delay) {
    const int reward = GameMath::LevelUpReward(level);
    Show(PopupType::LevelUp, {std::to_string(level), std::to_string(reward)});
    // Unlike in ShowWait, a delay of zero or less skips the loop and hides the popup as soon as
    // the routine runs.
    m_timeout = true;
    StartRoutine(TimeOut(
        delay, [](float) {}, [this] { Hide(); }));
    // Paid when the popup opens, so closing it early does not lose the reward.
    if (Profile* profile = Profile::current())
        profile->AddCurrency(Currency::Gem, reward, true, true, Profile::CURRENCY_SOURCE_LEVELUP, false);
}

// Goes by the scene's name, so renaming that scene would keep the out-of-turns popup from opening.
bool PopupMan::InMatchScene() {
    const engine::Scene* scene = engine::Engine::Current().scenes().GetActiveScene();
    return scene && scene->name() == "Game";
}

void PopupMan::ShowOutOfTimeTurns(bool outOfTurns, std::function<void()> onPurchase, std::function<void()> onGiveUp) {
    if (!InMatchScene()) {
        engine::Log::Warning("[PopupMan] This popup can only be called ingame;");
        return;
    }
    if (!Consts::useAds() && m_videoButton) m_videoButton->SetActive(false);
    // Must be set before Show, which picks the labels from it.
    m_outOfTurns = outOfTurns;
    Show(PopupType::OutOfTurnsTime, {});
    m_action1 = std::move(onPurchase);
    m_action2 = std::move(onGiveUp);
}

// Reopens with the last reason and empty actions, so its buttons only close it.
void PopupMan::ShowOutOfTimeTurns() {
    ShowOutOfTimeTurns(m_outOfTurns, {}, {});
}

// The two strings are ignored; the labels come from the localization inside Show.
void PopupMan::ShowBuy(const std::string&, const std::string&, std::function<void()> onPurchase,
                       std::function<void()> onGiveUp) {
    ShowOutOfTimeTurns(m_outOfTurns, std::move(onPurchase), std::move(onGiveUp));
}

// Only the second action is stored, so Action1 just closes this popup.
void PopupMan::ShowCoinsPopup(std::function<void()> action2) {
    Show(PopupType::IAPCoins, {});
    m_action2 = std::move(action2);
}

void PopupMan::ShowFeedback(bool online, std::function<void()> onCancel) {
    Show(PopupType::Feedback, {});
    if (m_feedback) m_feedback(online);
    m_action2 = std::move(onCancel);
}

// True while the currency display is animating; clicks are ignored until it has finished.
bool PopupMan::Busy() const {
    return m_currencyGUI && m_currencyGUI->inAnimamtion();
}

void PopupMan::Action1() {
    if (Busy()) return;
    // Hiding comes first; done after the action, it would close a popup the action had just
    // opened.
    Hide();
    // The action may open the next popup, which clears the stored ones.
    if (auto action = std::move(m_action1)) action();
}

void PopupMan::Action2() {
    if (Busy()) return;
    Hide();
    if (auto action = std::move(m_action2)) action();
}

void PopupMan::RewardedVideo() {
    // Ignores the call unless the free coins popup is the one showing.
    if (type() != PopupType::FreeCoin) return;
    const auto& ads = Korvane::UI::TimedAdButton::Ads();
    // No handler: the ad manager's default handling pays and tells the player.
    if (ads.showRewarded) ads.showRewarded(nullptr, "");
}

void PopupMan::GetCareerPack() {
    if (Busy()) return;
    Profile* profile = Profile::current();
    // Checked first: a refused charge would also raise the profile's fail event, and a second
    // popup over the coin packs.
    if (profile && profile->HaveCurrency(Currency::Gold, CAREER_PACK_PRICE) &&
        profile->ChargeCurrency(Currency::Gold, CAREER_PACK_PRICE, true, "")) {
        // Both branches end in Action1, which closes the popup and runs the purchase action. With
        // a currency display this waits for its callback, and Action1 tests Busy again by then.
        if (m_currencyGUI)
            m_currencyGUI->UpdateGoldGUI(0, 0.84f, 0.0f, [this] { Action1(); });
        else
            Action1();
        return;
    }
    // Copied before the coins popup opens, because its Show clears both. The coins popup's second
    // action then reopens this offer with the same pair, so a player short of gold returns to the
    // same choice.
    auto purchase = m_action1;
    auto giveUp = m_action2;
    ShowCoinsPopup([this, purchase, giveUp] { ShowOutOfTimeTurns(m_outOfTurns, purchase, giveUp); });
}
