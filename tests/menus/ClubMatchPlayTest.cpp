#include "MenuFlowFixture.h"
#include "boot/MenuControllerGenerator.h"
#include "data/Currency.h"
#include "data/Profile.h"
#include "ingame_ui/CurrencyGUI.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupSystem.h"
#include "match/GameManager.h"
#include "match/ServerController.h"
#include "table/BallController.h"
#include "table/CueController.h"

#include "engine/ui/Text.h"

namespace {

using menustest::MenuFlow;

// From the menu, a club match played to its end against the computer: on its turns the scripted
// player aims at the first ball left on the table and strikes firmly.
TEST_F(MenuFlow, AClubMatchStartedFromTheMenuIsPlayedToItsEndAndTheMenuShowsTheBalance) {
    BootToMenu();
    Profile& profile = Profile::instance();
    Tap(Widget("Clubs"));
    Tap(Widget("Play", Shown()));
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
    auto* referee = h.engine().FindObjectOfType<GameManager>();
    auto* cue = h.engine().FindObjectOfType<CueController>();
    ServerController* holder = ServerController::instance();
    ASSERT_TRUE(referee && cue && holder);

    int strokes = 0;
    const bool ended = h.RunUntil(
        [&] {
            // The match's end shows its result in the popup view.
            if (referee->IsGameFinished || holder->menuButtonsIsActive || Korvane::UI::Popup::PopupSystem::IsVisible())
                return true;
            auto* controller = MenuControllerGenerator::controller();
            const bool ready = holder->IsMyQueue && !cue->shotingInProgress && !cue->EndOfShotRunning() && controller &&
                               controller->canControlCue();
            if (!ready) return false;
            for (BallController* b : cue->BallsInPlay) {
                if (b == cue->whiteBall) continue;
                cue->LookAt(b->transform().position());
                cue->ReleaseStroke(0.8f);
                ++strokes;
                break;
            }
            return false;
        },
        1200.0, 0.02);
    ASSERT_TRUE(ended) << strokes << " strokes";
    EXPECT_GT(strokes, 0);

    // The result popup's cancel gives the match up and goes back to the menu.
    h.StepFrames(30);
    auto* popup = Korvane::UI::Popup::PopupSystem::Instance();
    ASSERT_TRUE(popup && popup->closeButton && popup->closeButton->gameObject().activeInHierarchy());
    Tap(&popup->closeButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return AtRestInTheMenu(); }, 30.0));
    h.StepFrames(60);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->name(), "Classic") << "back on the club tables";
    auto* bar = h.engine().FindObjectOfType<CurrencyGUI>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_currencyLabels[0]->text, std::to_string(profile.GetCurrency(Currency::Gold)));
}

} // namespace
