/*
 * Drives whole player journeys from a booted menu: moving between panels, paying for a club or
 * practice table, keeping settings over a restart, and coming back from a won match. Input goes
 * through taps and scripted keys, then frames are stepped until the scene or popup expected next
 * is there. Money is read before the action and compared afterwards, since the profile is charged
 * at the tap and not when the match scene loads. Scene waits ask for both the scene's name and the
 * end of loading, because the name alone could match too early.
 */
#include "MenuFlowFixture.h"
#include "boot/PrefKeys.h"
#include "data/Currency.h"
#include "data/Profile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/KeyCode.h"
#include "ingame_ui/CurrencyGUI.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupSystem.h"
#include "match/GameManager.h"
#include "match/ServerController.h"
#include "menus/MenuMatchController.h"
#include "menus/MenuPreMatchGUI.h"
#include "menus/SettingsListener.h"
#include "menus/SettingsUI.h"
#include "table/CueController.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using menustest::MenuFlow;

// Press and release fall in separate frames, so the menu sees one full key press. This only writes
// the script: callers step a few frames afterwards to let it play.
void PressBack(engine::ScriptedInput& s) {
    s.KeyDown(engine::KeyCode::Escape).NextFrame().KeyUp(engine::KeyCode::Escape).NextFrame();
}

TEST_F(MenuFlow, TheMenuNavigatesItsPanelsByTapsAndTheBackKeyQuitsAtTheRoot) {
    BootToMenu();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->name(), "Main");

    Tap(Widget("Clubs"));
    EXPECT_EQ(Shown()->name(), "Classic");
    Tap(Widget("Back", Shown()));
    EXPECT_EQ(Shown()->name(), "Main");
    Tap(Widget("Practice"));
    EXPECT_EQ(Shown()->name(), "Practice");
    // With a panel above the root the key acts as Back, so the quit flag must still be clear
    // afterwards.
    PressBack(script());
    h.StepFrames(3);
    EXPECT_EQ(Shown()->name(), "Main");
    EXPECT_FALSE(h.engine().quitRequested());

    // The settings sheet shows over the main page and the back key closes it.
    Tap(Widget("SettingsButton"));
    engine::GameObject* sheet = h.engine().Find("Settings");
    ASSERT_NE(sheet, nullptr);
    // The sheet counts as the current screen although the main page lies under it, which is why
    // the back key closes the sheet first.
    EXPECT_EQ(Shown(), sheet);
    PressBack(script());
    h.StepFrames(3);
    EXPECT_FALSE(sheet->activeSelf());
    EXPECT_EQ(Shown()->name(), "Main");
    // An empty history is what makes the next back key quit.
    EXPECT_TRUE(Menu()->ScreenHistory.empty());

    PressBack(script());
    h.StepFrames(3);
    EXPECT_TRUE(h.engine().quitRequested()) << "the back key at the root quits";
}

TEST_F(MenuFlow, AClubCardChargesItsStakeShowsTheVersusScreenThenOpensTheMatch) {
    BootToMenu();
    Profile& profile = Profile::instance();
    // Read before the tap, because the stake leaves the balance as soon as the card's button is
    // pressed.
    const int gold = profile.GetCurrency(Currency::Gold);
    Tap(Widget("Clubs"));
    engine::GameObject* play = Widget("Play", Shown());
    ASSERT_NE(play, nullptr);
    Tap(play);

    ServerController* holder = ServerController::instance();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->Details.has_value());
    const int stake = holder->Details->Cost();
    EXPECT_EQ(profile.GetCurrency(Currency::Gold), gold - stake);
    // -1 marks a table outside the career, so the name shown beside it is the plain title without
    // a level number.
    EXPECT_EQ(holder->careerLevel, -1);
    EXPECT_EQ(holder->otherName, holder->Details->title()) << "no number for a classic table";
    EXPECT_TRUE(holder->IsMyQueue);
    EXPECT_EQ(MainMenuGUI2::instance()->state(), MenuStates::PreMatch);

    // Mid count-up the bets show part of the prize and the gold label falls toward the balance.
    h.StepFrames(60); // 1 s: the count-ups started at 0.63 s
    auto* versus = h.engine().FindObjectOfType<MenuPreMatchGUI>();
    ASSERT_NE(versus, nullptr);
    const int shownBet = std::stoi(versus->m_playerBet->text);
    EXPECT_GT(shownBet, 0);
    // Strictly between zero and the full bet proves the label is caught counting. At 1 s a count
    // that began at 0.63 s has run for about 0.37 s.
    EXPECT_LT(shownBet, versus->m_bet);
    EXPECT_EQ(versus->m_opponentBet->text, versus->m_playerBet->text);
    EXPECT_FALSE(MainMenuGUI2::instance()->canPerformUIAction()) << "busy while the gold counts";

    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
    // The same object must survive the scene change, since it carries the stake and the opponent
    // into the match.
    EXPECT_EQ(ServerController::instance(), holder);
}

// Starting gold, and whether the practice table opens with it.
struct PracticeCase {
    int gold;
    bool opens;
};

class PracticeFee : public MenuFlow, public ::testing::WithParamInterface<PracticeCase> {};

TEST_P(PracticeFee, PracticeIsPaidAtTenGoldAndRefusedBelow) {
    BootToMenu();
    Profile& profile = Profile::instance();
    profile.SetCurrency(Currency::Gold, GetParam().gold);
    Tap(Widget("Practice"));
    Tap(Widget("Play", Shown()));
    // The practice confirm is a popup with its price button.
    auto* popup = Korvane::UI::Popup::PopupSystem::Instance();
    ASSERT_NE(popup, nullptr);
    // The popup builds up over several frames, and its button may not exist at first, so both
    // existence and visibility are awaited.
    ASSERT_TRUE(RunUntil([&] { return popup->betButton && popup->betButton->gameObject().activeInHierarchy(); }, 5.0));
    // Gives the popup time to come to rest before its button is tapped.
    h.StepFrames(30);
    Tap(&popup->betButton->gameObject());
    h.StepFrames(5);
    auto& texts = engine::ui::Localization::Current();
    if (GetParam().opens) {
        EXPECT_EQ(profile.GetCurrency(Currency::Gold), GetParam().gold - 10);
        ASSERT_TRUE(
            RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
        // No server controller is left behind, unlike the club match, which keeps one to hold its
        // details.
        EXPECT_EQ(MatchStateHolder::serverController(), nullptr) << "the practice table runs without a match";
    } else {
        // A refusal costs nothing and stays in the menu: the same popup changes its title to the
        // missing gold message.
        EXPECT_EQ(profile.GetCurrency(Currency::Gold), GetParam().gold);
        h.StepFrames(30);
        ASSERT_TRUE(popup->title);
        EXPECT_EQ(popup->title->text, texts.Get("MENU_INSUFICIENT_BET_TITLE"));
        EXPECT_EQ(ActiveScene(), Consts::menuSceneName);
    }
}

// The two sides of the fee: 10 - 10 = 0 still opens the table, while 9 is refused and stays 9. The
// cases are named Gold10 and Gold9.
INSTANTIATE_TEST_SUITE_P(Gold, PracticeFee, ::testing::Values(PracticeCase{10, true}, PracticeCase{9, false}),
                         [](const auto& info) { return "Gold" + std::to_string(info.param.gold); });

TEST_F(MenuFlow, SettingsSurviveARestartAndReachTheMixerAndTheTable) {
    BootToMenu();
    Tap(Widget("SettingsButton"));
    auto* settings = h.engine().FindObjectOfType<Korvane::UI::SettingsUI>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->musicVolume->value(), 1.0f) << "a fresh install";
    EXPECT_FLOAT_EQ(settings->sensibility->value(), 0.5f);
    EXPECT_FALSE(settings->vibration->isOn());
    // Each value differs from the fresh default checked above, so a setting that was not saved
    // would show up after the restart.
    settings->musicVolume->SetValue(0.0f);
    settings->effectVolume->SetValue(0.5f);
    settings->sensibility->SetValue(0.8f);
    settings->vibration->SetIsOn(true);
    settings->camera3D->SetIsOn(true);
    Tap(Widget("LanguageButton"));
    EXPECT_EQ(engine::ui::Localization::Current().language(), "fr");
    EXPECT_FLOAT_EQ(Consts::MasterVolume, 1.0f) << "the music slider leaves the master alone";

    Shutdown();
    // These are process-wide values that a shutdown does not clear. They are set to something else
    // here so that the checks after the second boot can pass only if the boot loads the saved
    // ones.
    engine::ui::Localization::Current().SetLanguage("en");
    Consts::Sensibility = 0.0f;
    Consts::MusicVolume = 1.0f;
    Consts::Vibration = false;
    BootToMenu();

    EXPECT_FLOAT_EQ(Consts::MusicVolume, 0.0f);
    EXPECT_FLOAT_EQ(Consts::Sensibility, 0.8f);
    EXPECT_TRUE(Consts::Vibration);
    EXPECT_EQ(engine::ui::Localization::Current().language(), "fr");
    float db = 0.0f;
    auto& mixer = h.engine().Service<engine::AudioSystem>().mixer();
    ASSERT_TRUE(mixer.GetFloat("Music", db));
    // Silence has no finite decibel value, so a slider at 0 maps to a floor of -80.
    EXPECT_FLOAT_EQ(db, -80.0f);
    ASSERT_TRUE(mixer.GetFloat("Effect", db));
    // Half volume in decibels: 20 * log10(0.5) is about -6.02.
    EXPECT_NEAR(db, -6.02f, 0.01f);
    Tap(Widget("SettingsButton"));
    // Looked up again because the earlier pointer belonged to the menu that was shut down.
    settings = h.engine().FindObjectOfType<Korvane::UI::SettingsUI>();
    EXPECT_FLOAT_EQ(settings->musicVolume->value(), 0.0f);
    EXPECT_TRUE(settings->camera3D->isOn());

    // The table turns the cue at the chosen sensitivity and looks through the 3D camera.
    PressBack(script());
    h.StepFrames(3);
    // Enough for the practice fee of 10, so the table cannot be refused for lack of gold.
    Profile::instance().SetCurrency(Currency::Gold, 100);
    MenuMatchController::instance()->OpenPractice();
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
    h.StepFrames(3);
    auto* cue = h.engine().FindObjectOfType<CueController>();
    ASSERT_NE(cue, nullptr);
    EXPECT_FLOAT_EQ(cue->TouchSensibility(), 0.8f);
    EXPECT_TRUE(cue->Is3D());
}

} // namespace

namespace {

// The match is decided through the referee's own win path, not played stroke by stroke.
TEST_F(MenuFlow, BackFromAWonClubMatchTheCountersShowTheReward) {
    BootToMenu();
    Profile& profile = Profile::instance();
    const int before = profile.GetCurrency(Currency::Gold);
    Tap(Widget("Clubs"));
    Tap(Widget("Play", Shown()));
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
    // Read while the match is open, since the details belong to the match that is about to end.
    const int stake = ServerController::instance()->Details->Cost();
    auto* referee = h.engine().FindObjectOfType<GameManager>();
    ASSERT_NE(referee, nullptr);
    referee->GameFinished(true, stake, false, 0);
    // The result has to be settled first, as leaving is what brings back the menu whose counters
    // are checked.
    referee->GoToMenu(true);
    ASSERT_TRUE(RunUntil([&] { return AtRestInTheMenu(); }, 30.0));
    // Lets a running count-up finish, so the label holds the final balance.
    h.StepFrames(60);

    const int after = profile.GetCurrency(Currency::Gold);
    // Shows that something was paid on top of the balance left after the stake, without fixing the
    // amount of the prize.
    EXPECT_GT(after, before - stake) << "the prize was paid";
    auto* bar = h.engine().FindObjectOfType<CurrencyGUI>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_currencyLabels[0]->text, std::to_string(after));
}

} // namespace
