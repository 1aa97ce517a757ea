// The match screen's controller on the real Game scene: what gates the cue and the clock, the
// banner's timing in game time, the back key, tap-to-resume and the limits it announces.
#include "HudMatch.h"

#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/BackManager.h"
#include "ingame_ui/ClockText.h"
#include "ingame_ui/PopupSystem.h"
#include "table/CueAimInput.h"

#include <gtest/gtest.h>

using namespace hudtest;

namespace {

using Korvane::UI::InGame::ClockText;

// The same object must answer through three access points: the controller's own instance, the
// current InGameGui and the match interface. With no panel open yet, neither gate may hold, which
// is the baseline the later tests start from.
TEST(InGameGuiController, TheGameSceneBindsItAsTheMatchScreen) {
    HudMatch t;
    ASSERT_NE(t.gui, nullptr);
    EXPECT_EQ(InGameGui::Current(), t.gui);
    EXPECT_EQ(InMatchInterface::Instance(), t.gui);
    ASSERT_NE(t.gui->playerBar, nullptr);
    ASSERT_NE(t.gui->enemyBar, nullptr);
    EXPECT_TRUE(t.gui->playerBar->IsPlayerBar);
    EXPECT_EQ(t.gui->stars.size(), 3u);
    EXPECT_FALSE(t.gui->NeedToPause());
    EXPECT_FALSE(t.gui->uiInScreen());
}

// Two separate answers are checked for each panel: NeedToPause, which is about time, and
// uiInScreen, which is about the screen being covered. No row in the table sets both.
TEST(InGameGuiController, PanelsOverlaysAndThePopupGateTheCueAndTheClock) {
    HudMatch t;
    InGameGuiController& gui = *t.gui;
    engine::GameObject* overlay = engine::GameObject::Create("Overlay");
    overlay->SetActive(false);
    // An empty entry is skipped.
    gui.pauseOverlays = {nullptr, overlay};
    engine::GameObject* spin = engine::GameObject::Create("Spin");
    engine::GameObject* inventory = engine::GameObject::Create("Inventory");
    engine::GameObject* chat = engine::GameObject::Create("Chat");
    // The controller is pointed at plain objects made here, so switching them on and off tests the
    // gates without the real panels' own behaviour. They are made inactive before the first check,
    // or the baseline below would already be covered.
    gui.m_ballSpinUI = spin;
    gui.m_cueInventoryUI = inventory;
    gui.m_chatPanel = chat;
    spin->SetActive(false);
    inventory->SetActive(false);
    chat->SetActive(false);

    struct Case {
        const char* what;
        std::function<void(bool)> set;
        bool pauses, covers;
    };
    // The lambdas capture the panels by reference and run within this test. The popup row goes
    // through the popup system because its view is shown and hidden by calls, not by SetActive.
    const std::vector<Case> cases = {
        {"pause overlay", [&](bool on) { overlay->SetActive(on); }, true, false},
        {"popup view",
         [&](bool on) {
             auto* view = Korvane::UI::Popup::PopupSystem::Instance();
             ASSERT_NE(view, nullptr);
             if (on)
                 Korvane::UI::Popup::PopupSystem::Confirm("t", "d", nullptr, nullptr);
             else
                 view->ChangeScreen(false, true, false);
         },
         true, false},
        {"spin panel", [&](bool on) { spin->SetActive(on); }, false, true},
        {"menu", [&](bool on) { gui.m_menu->SetActive(on); }, false, true},
        {"cue inventory", [&](bool on) { inventory->SetActive(on); }, false, true},
        {"options", [&](bool on) { gui.m_optionsUI->SetActive(on); }, false, true},
        {"tap to resume", [&](bool on) { gui.m_tapToResume->SetActive(on); }, false, true},
        {"chat", [&](bool on) { chat->SetActive(on); }, false, true},
    };
    const auto* aim = t.h.engine().FindObjectOfType<CueAimInput>();
    ASSERT_NE(aim, nullptr);
    // Control must be allowed before the loop starts. Otherwise a cue blocked for another reason
    // would pass every covering row.
    EXPECT_TRUE(aim->CueControlAllowed());
    for (const Case& c : cases) {
        c.set(true);
        t.h.StepFrames(2, 0.02);
        // The pause overlay and the popup expect true here and false for covering, so the aim
        // check below expects cue control to stay allowed under them.
        EXPECT_EQ(gui.NeedToPause(), c.pauses) << c.what;
        EXPECT_EQ(gui.uiInScreen(), c.covers) << c.what;
        // A covering panel takes the table's touch away from the cue.
        EXPECT_EQ(aim->CueControlAllowed(), !c.covers) << c.what;
        c.set(false);
        // 20 frames are 0.4 s, which gives the popup time to leave. Both gates must be open again
        // before the next row, so a panel that stays up fails under its own name.
        t.h.StepFrames(20, 0.02);
        EXPECT_FALSE(gui.NeedToPause()) << c.what;
        EXPECT_FALSE(gui.uiInScreen()) << c.what;
    }
}

TEST(InGameGuiController, APopupOnScreenStopsTheShotClock) {
    HudMatch t;
    // PlayerMayShoot asks for more than 1.5 s on the clock, so the 0.2 s counted next can't run it
    // out. Seeing the clock fall first proves that the later standstill comes from the popup.
    ASSERT_TRUE(t.h.RunUntil([&] { return t.PlayerMayShoot(); }, 20.0, 0.02));
    const float running = t.referee->ShotCurrentTime;
    t.h.StepFrames(10, 0.02);
    EXPECT_LT(t.referee->ShotCurrentTime, running);
    Korvane::UI::Popup::PopupSystem::Confirm("t", "d", nullptr, nullptr);
    t.h.StepFrames(2, 0.02);
    // The value is taken two frames after the popup is asked for, once the hold has begun. The 50
    // frames after it would take a full second off a running clock.
    const float held = t.referee->ShotCurrentTime;
    t.h.StepFrames(50, 0.02);
    EXPECT_FLOAT_EQ(t.referee->ShotCurrentTime, held);
}

TEST(InGameGuiController, TheBackKeyOpensAndClosesTheMenuUnlessAPopupIsUp) {
    HudMatch t;
    auto* back = Korvane::Core::BackManager::Instance();
    ASSERT_NE(back, nullptr);
    back->Back();
    EXPECT_TRUE(t.gui->m_menu->activeInHierarchy());
    back->Back();
    EXPECT_FALSE(t.gui->m_menu->activeInHierarchy());
    // The popup takes the key first and the menu stays shut.
    Korvane::UI::Popup::PopupSystem::Confirm("t", "d", Korvane::UI::Popup::PopupSystem::HideButton("ok"), nullptr);
    // The popup gets two frames to come up before the key is pressed.
    t.h.StepFrames(2, 0.02);
    back->Back();
    EXPECT_FALSE(t.gui->m_menu->activeInHierarchy());
}

TEST(InGameGuiController, BannersRunOnGameTime) {
    HudMatch t;
    // Turn announcements use the same banner, so one arriving during the waits would replace the
    // text under test.
    t.gui->announceTurns = false;
    InGameGuiController& gui = *t.gui;
    gui.ShowGameInfo("Foul", true, 2.0f);
    t.h.StepFrames(95, 0.02); // 1.9 s
    EXPECT_TRUE(gui.BannerShown());
    EXPECT_EQ(gui.m_messageLabel->text, "Foul");
    // Paused, the wait does not move.
    engine::Time::Get().timeScale = 0.0f;
    // 300 frames would be 6 s of game time, three times the banner's 2 s. At time scale 0 none of
    // it may count, so 0.1 s is still left afterwards.
    t.h.StepFrames(300, 0.02);
    EXPECT_TRUE(gui.BannerShown());
    engine::Time::Get().timeScale = 1.0f;
    t.h.StepFrames(5 + 35, 0.02); // past 2 s, then the 0.63 s slide out
    EXPECT_FALSE(gui.BannerShown());

    // Without a time it stays until hidden; a new banner during the slide out stays up.
    gui.ShowGameInfo("Ball in hand");
    // 500 frames are 10 s, far longer than the timed banner above was given.
    t.h.StepFrames(500, 0.02);
    EXPECT_TRUE(gui.BannerShown());
    gui.HideGameInfo();
    // 0.2 s lands inside the 0.63 s slide out. The 2 s that follow run well past its end, so a
    // slide that was not cancelled would have taken the new banner with it.
    t.h.StepFrames(10, 0.02);
    gui.ShowGameInfo("Your turn");
    t.h.StepFrames(100, 0.02);
    EXPECT_TRUE(gui.BannerShown());
    EXPECT_EQ(gui.m_messageLabel->text, "Your turn");
    // A new banner cancels the earlier one's pending hide.
    gui.ShowGameInfo("One", false, 1.0f);
    // Half of the first banner's 1 s has passed when the second replaces it. The 4 s after that
    // cover the remaining 0.5 s and the slide, so a leftover hide would show as a missing banner.
    t.h.StepFrames(25, 0.02);
    gui.ShowGameInfo("Two");
    t.h.StepFrames(200, 0.02);
    EXPECT_TRUE(gui.BannerShown());
    EXPECT_EQ(gui.m_messageLabel->text, "Two");
}

TEST(InGameGuiController, GoingToTheBackgroundWhileTheClockRunsAsksForATapToResume) {
    HudMatch t;
    ASSERT_TRUE(t.h.RunUntil([&] { return t.PlayerMayShoot(); }, 20.0, 0.02));
    // The menu is opened first so that its closing can be seen: the tap panel takes its place.
    t.gui->m_menu->SetActive(true);
    t.h.engine().SetApplicationPaused(true);
    EXPECT_FALSE(t.gui->m_menu->activeSelf());
    EXPECT_TRUE(t.gui->m_tapToResume->activeSelf());
    EXPECT_EQ(engine::Time::Get().timeScale, 0.0f);
    // Twice still ends shown and paused.
    t.h.engine().SetApplicationPaused(true);
    // A handler that merely toggled the panel would close it on the second call and let time run
    // again.
    EXPECT_TRUE(t.gui->m_tapToResume->activeSelf());
    EXPECT_EQ(engine::Time::Get().timeScale, 0.0f);
    const float held = t.referee->ShotCurrentTime;
    t.h.engine().SetApplicationPaused(false);
    t.h.StepFrames(30, 0.02);
    // Coming back to the foreground is not enough to resume. The time scale stays 0 and the tap
    // panel still covers the table until the toggle below.
    EXPECT_FLOAT_EQ(t.referee->ShotCurrentTime, held);
    EXPECT_TRUE(t.gui->uiInScreen());
    t.gui->ToggleTapToResume();
    EXPECT_FALSE(t.gui->m_tapToResume->activeSelf());
    EXPECT_EQ(engine::Time::Get().timeScale, 1.0f);
    t.h.StepFrames(10, 0.02);
    EXPECT_LT(t.referee->ShotCurrentTime, held);
}

TEST(InGameGuiController, GoingToTheBackgroundWhileBallsRollShowsNothing) {
    HudMatch t;
    ASSERT_TRUE(t.h.RunUntil([&] { return t.PlayerMayShoot(); }, 20.0, 0.02));
    t.Strike(0.8f);
    t.h.StepFrames(3, 0.02);
    // The stroke must have stopped the shot clock by now, because the running clock is the
    // condition that brings up the tap panel.
    ASSERT_FALSE(t.referee->CalculateShotTime);
    t.h.engine().SetApplicationPaused(true);
    EXPECT_FALSE(t.gui->m_tapToResume->activeSelf());
    EXPECT_EQ(engine::Time::Get().timeScale, 1.0f);
    // Nor after the match: the overlay can't come up then.
    t.gui->InPostMatch = true;
    t.gui->ToggleTapToResume();
    EXPECT_FALSE(t.gui->m_tapToResume->activeSelf());
}

TEST(InGameGuiController, LimitsAndCountersAsAnnounced) {
    // The limits are set in the callback because HudMatch runs it before loading the Game scene,
    // so the match starts with them.
    HudMatch t([](ServerController& holder) {
        holder.rule = GameRule::Solo;
        holder.maxShots = 9;
        holder.timeLimit = 3700.0f;
    });
    InGameGuiController& gui = *t.gui;
    auto& texts = engine::ui::Localization::Current();
    gui.ShowGenericQuickRules();
    EXPECT_TRUE(gui.m_shotsCounterIndicator->activeSelf());
    EXPECT_EQ(gui.m_shotsAnnounceText->text, texts.Get("GAME_TURNS") + ": 9");
    // Only minutes and seconds: an hour and 100 s read 01:40.
    EXPECT_EQ(gui.m_timeAnnounceText->text, texts.Format("GAME_TIMELIMIT", {"01:40"}));
    // The two checks bracket the moment the announcements go: still up at 7.4 s after the call,
    // gone at 7.6 s.
    t.h.StepFrames(370, 0.02); // 7.4 s
    EXPECT_TRUE(gui.m_timeLimitIndicator->activeSelf());
    t.h.StepFrames(10, 0.02);
    EXPECT_FALSE(gui.m_timeLimitIndicator->activeSelf());
    EXPECT_FALSE(gui.m_shotsCounterIndicator->activeSelf());

    // The decrease, not what is left.
    t.referee->SetShotsCount(7);
    // No shot has been played, so the count goes from 9 to 7 and the label reads -2.
    EXPECT_EQ(gui.m_shotsIndicatorTweenLabel->text, "-2");
    // No points target hides the widget and still writes 0 into the template.
    gui.UpdatePointLimit(0);
    EXPECT_FALSE(gui.m_pointLimit->activeSelf());
    EXPECT_EQ(gui.m_pointLimitLabel->text, "<sprite=0> 0");
    gui.UpdatePointLimit(40);
    EXPECT_TRUE(gui.m_pointLimit->activeSelf());
    EXPECT_EQ(gui.m_pointLimitLabel->text, "<sprite=0> 40");
}

TEST(InGameGuiController, ClockTextsKeepMinutesAndSeconds) {
    // Fractions are cut, not rounded: 59.9 stays at 59. Minutes wrap at 60, so 3700 s, which is 61
    // min 40 s, reads 01:40. A negative time keeps its sign in each nonzero part: -65 s splits
    // into -1 and -5.
    const std::vector<std::pair<float, const char*>> cases = {
        {0.0f, "00:00"}, {59.9f, "00:59"}, {61.0f, "01:01"}, {3700.0f, "01:40"}, {-5.0f, "00:-05"}, {-65.0f, "-01:-05"},
    };
    for (const auto& [seconds, expected] : cases) {
        std::string out;
        ClockText(out, seconds);
        EXPECT_EQ(out, expected) << seconds;
    }
}

TEST(InGameGuiController, TheSpinPanelOnlyTogglesOnThePlayersTurn) {
    HudMatch t;
    engine::GameObject* spin = engine::GameObject::Create("Spin");
    t.gui->m_ballSpinUI = spin;
    spin->SetActive(true);
    // HideAll is called twice with only the turn changed between, so the turn alone decides
    // whether the spin panel closes.
    t.holder->IsMyQueue = false;
    t.gui->HideAll();
    EXPECT_TRUE(spin->activeSelf());
    t.holder->IsMyQueue = true;
    t.gui->HideAll();
    EXPECT_FALSE(spin->activeSelf());
}

} // namespace
