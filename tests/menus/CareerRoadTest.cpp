#include "CareerFlowFixture.h"

#include "boot/MenuControllerGenerator.h"
#include "engine/math/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupSystem.h"
#include "match/GameManager.h"
#include "match/SearchPlayer.h"
#include "match/ServerController.h"
#include "menus/MainMenu.h"
#include "table/BallController.h"
#include "table/CueController.h"

#include <memory>

namespace {

using Korvane::UI::MainMenu;
using Korvane::UI::Popup::PopupButton;
using Korvane::UI::Popup::PopupSystem;
using menustest::CareerFlow;

// The career's road: level 1 started from the path by taps, played to a win by a scripted player
// with the computer's own search, and back on the path with level 1 done and level 2 in focus.
class CareerRoad : public CareerFlow {
protected:
    // Taps a popup button that is on screen; false when it isn't.
    bool TapButton(PopupButton* button) {
        if (!button || !button->gameObject().activeInHierarchy()) return false;
        if (!engine::ui::RectTransform::Of(button->gameObject()).canvas()) return false;
        Tap(&button->gameObject());
        return true;
    }
};

TEST_F(CareerRoad, LevelOneWonFromThePathLeadsBackToThePathWithLevelTwoInFocus) {
    engine::Random::Shared().InitState(20261227);
    BootToMenu();
    Profile& profile = Profile::instance();
    SetProgress(0);
    profile.SetCurrency(Currency::Gold, 500);
    OpenCareer();
    OpenCasino(0);
    ASSERT_EQ(Focused(), Node(0));
    Tap(Widget("Disc", &Node(0)->gameObject())); // the focused node: confirm
    ASSERT_EQ(Shown()->name(), "ConfirmLevel");
    Tap(Widget("Play", Shown()));
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
    ServerController* holder = ServerController::instance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->careerLevel, 1);

    // Played to a win. A losing foul is taken back through the undo offer's priced button, and a
    // lost match retried through the level-failed popup's, as a player short of luck would.
    engine::Ref<GameManager> referee;
    CueController* cue = nullptr;
    std::unique_ptr<matchtest::SearchPlayer> player;
    int seed = 40;
    const bool won = h.RunUntil(
        [&] {
            if (SceneLoader::loading()) return false;
            if (!referee) {
                referee = h.engine().FindObjectOfType<GameManager>();
                cue = h.engine().FindObjectOfType<CueController>();
                if (!referee || !cue) return false;
                player = std::make_unique<matchtest::SearchPlayer>(h.engine(), *cue, *referee, seed++);
            }
            if (referee->IsGameFinished && referee->IsWinner) return true;
            if (auto* popup = PopupSystem::Instance(); popup && PopupSystem::IsVisible()) {
                if (TapButton(popup->betButton.Get())) h.StepFrames(40);
                return false;
            }
            auto* controller = MenuControllerGenerator::controller();
            if (referee->IsGameFinished || !holder->IsMyQueue || !cue->enabled() || !cue->allIsSleeping ||
                cue->EndOfShotRunning() || referee->GamePaused || !controller || !controller->canControlCue())
                return false;
            player->Step();
            return false;
        },
        1500.0, 0.02);
    ASSERT_TRUE(won) << "the scripted player never won level 1";
    h.StepFrames(30);

    // The popups on the way (level complete, a cue unlocked) lead to the menu.
    ASSERT_TRUE(RunUntil(
        [&] {
            // The menu's path is up: it runs while the loader still fades the scenes over.
            if (Levels()) return true;
            auto* popup = PopupSystem::Instance();
            if (!popup || !PopupSystem::IsVisible()) return false;
            if (TapButton(popup->closeButton.Get()) || TapButton(popup->confirmButton.Get())) h.StepFrames(5);
            return false;
        },
        60.0));
    EXPECT_EQ(profile.careerLevelsComplete(), 1);
    const int stars = profile.GetLevelStars(1);
    EXPECT_GT(stars, 0);

    // Back on the path of the first casino, with the level just won done and the next in focus.
    ASSERT_TRUE(RunUntil([&] { return Levels()->EndInitPhase; }, 20.0));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->name(), "CasinosLevels");
    EXPECT_EQ(MainMenu::OpenOnEnable, MainMenu::Panel::CasinosLevels);
    EXPECT_EQ(Levels()->Casino, Consts::gameDB->Casinos()[0]);
    LevelEntry* done = Node(0);
    ASSERT_NE(done, nullptr);
    // A precise win shows its precision mark in place of the stars.
    const bool precise = profile.GetLevelPrecision(1);
    EXPECT_EQ(done->precisionDetail->activeSelf(), precise);
    EXPECT_EQ(done->starDetail->activeSelf(), !precise);
    EXPECT_TRUE(done->completeDetail->activeSelf() || done->acedDetail->activeSelf());
    int on = 0;
    for (auto& star : done->stars)
        on += star->isOn() ? 1 : 0;
    EXPECT_EQ(on, stars);
    EXPECT_TRUE(Node(1)->button->interactable);
    EXPECT_TRUE(Node(1)->avaliableDetail->activeSelf());
    EXPECT_FALSE(Node(2)->button->interactable);
    EXPECT_EQ(Focused(), Node(1));
    EXPECT_EQ(Levels()->CurrentPage(), 1);

    // The match asked for the next level to open on the way back: its confirm screen follows.
    ASSERT_TRUE(RunUntil([&] { return Shown() && Shown()->name() == "ConfirmLevel"; }, 5.0));
    EXPECT_EQ(Confirm()->LevelNumber, 2);
}

} // namespace
