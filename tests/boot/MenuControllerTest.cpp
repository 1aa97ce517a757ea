/*
 * Tests how the menu controller changes scenes and gates play, starting from a game already booted
 * to the menu. A scene change spans several frames: LoadLevel takes a name or a number,
 * loadIsComplite stays false until the change has finished or timed out, and the splash is told at
 * both ends. The tests therefore start a change, step frames with RunUntil and then read the
 * flags. Cue gates and pausing answer at once and need no frames.
 */
#include "boot/MenuController.h"
#include "BootFixture.h"
#include "boot/LoadingSplash.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "foundation/uikit/MenuHost.h"
#include "match/ServerController.h"
#include "menus/MainMenuGUI2.h"
#include "table/CueController.h"

#include <vector>

namespace {

using Rackline::CustomMenu::MenuController;

// Keeps the calls in order instead of drawing, so a test can compare the whole sequence and notice
// a repeated or missing call.
struct RecordingSplash : Rackline::CustomMenu::LoadingSplash {
    std::vector<bool> states;
    std::vector<float> progress;
    void SetState(bool loading) override { states.push_back(loading); }
    void UpdateLoader(float p) override { progress.push_back(p); }
};

// The booted game, at the menu, with a splash on the controller.
class MenuControllerTest : public boottest::BootFixture {
protected:
    // The base set-up comes first because it registers the scenes that Boot loads. A fatal failure
    // here skips the test body but not TearDown.
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(Boot());
        controller = MenuControllerGenerator::controller();
        ASSERT_NE(controller, nullptr);
        // A first start reaches the menu through the controller's own change; let it end.
        ASSERT_TRUE(RunUntil([this] { return controller->loadIsComplite; }, 5.0));
        // Attached only after the boot's own change has ended, so the recorded lists start empty.
        controller->preloader = &splash;
    }
    // The splash belongs to the fixture, so it is detached while the controller still exists; the
    // base then destroys all objects. The pointer is null if set-up stopped early.
    void TearDown() override {
        if (controller) controller->preloader = nullptr;
        BootFixture::TearDown();
    }
    RecordingSplash splash;
    MenuController* controller = nullptr;
};

TEST_F(MenuControllerTest, TheTransportComesBackOnlyAFrameAfterTheMenuIsActive) {
    engine::GameObject* server = controller->masterServerGUI.Get();
    ASSERT_NE(server, nullptr);
    // Switched off by hand, so that its return can be seen.
    server->SetActive(false);
    controller->OnGoBack();
    EXPECT_FALSE(controller->loadIsComplite) << "the change's first step ran inside LoadLevel";
    EXPECT_EQ(splash.states, std::vector<bool>{true});
    // Frames seen with the new menu active (after the loader), before the transport came back.
    bool loaderSeen = false;
    int menuFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Tested before the counting, so a frame in which the transport is already back is not
            // counted.
            if (server->activeSelf()) return true;
            loaderSeen |= ActiveScene() == SceneLoader::LOADERLEVEL;
            // The menu being left has the same scene name as the one arriving, so menu frames
            // count only after the loader scene was seen.
            if (loaderSeen && ActiveScene() == Consts::menuSceneName) ++menuFrames;
            return false;
        },
        20.0));
    EXPECT_TRUE(loaderSeen);
    EXPECT_GE(menuFrames, 1) << "never before the menu is active and a further frame has passed";
    EXPECT_TRUE(controller->loadIsComplite);
    EXPECT_EQ(splash.states, (std::vector<bool>{true, false}));
    EXPECT_EQ(splash.progress, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(MenuControllerTest, ATargetByNumberAndAfterwardsByNameClearTheOtherForm) {
    // Setting one form of target resets the other: a number empties the name, and a name sets the
    // number to -1.
    controller->LoadLevel(3);
    EXPECT_TRUE(controller->levelName.empty());
    EXPECT_EQ(controller->levelNumber, 3);
    // Waits for both the controller and the loader, since each keeps its own state of the change.
    ASSERT_TRUE(RunUntil([&] { return controller->loadIsComplite && !SceneLoader::loading(); }, 20.0));
    EXPECT_EQ(h.engine().scenes().GetActiveScene()->buildIndex(), 3);
    controller->LoadLevel(std::string(Consts::menuSceneName));
    EXPECT_EQ(controller->levelName, Consts::menuSceneName);
    EXPECT_EQ(controller->levelNumber, -1);
    ASSERT_TRUE(RunUntil([&] { return AtRestInTheMenu(); }, 20.0));
}

TEST_F(MenuControllerTest, ASceneChangeThatNeverArrivesIsGivenUpAfterItsTimeOut) {
    engine::LogCapture log;
    const double start = h.engine().time().realtimeSinceStartup;
    controller->LoadLevel(std::string("NoSuchScene"));
    // Allows three times the controller's own limit, so it is the controller that ends the wait
    // and not the test.
    ASSERT_TRUE(RunUntil([&] { return controller->loadIsComplite; }, MenuController::kLoadTimeoutSeconds * 3));
    EXPECT_GE(h.engine().time().realtimeSinceStartup - start, MenuController::kLoadTimeoutSeconds);
    EXPECT_TRUE(log.Contains("the scene change to 'NoSuchScene' did not arrive"));
    EXPECT_EQ(ActiveScene(), Consts::menuSceneName) << "the game stays where it was";
    EXPECT_EQ(splash.states.back(), false) << "the splash does not stay up";
}

TEST_F(MenuControllerTest, TheMenusPlayButtonOpensTheMatchSceneWithTheHeldMatch) {
    // The club tables, then a card's Play: the match opens after the versus screen.
    const auto press = [&](const char* name) {
        engine::GameObject* object = h.engine().Find(name);
        ASSERT_NE(object, nullptr) << name;
        auto* button = object->GetComponent<engine::ui::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
    };
    // The menu must be accepting actions before a button is pressed.
    ASSERT_TRUE(RunUntil(
        [] {
            return MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->canPerformUIAction() &&
                   MainMenuGUI2::instance()->state() == MenuStates::MainMenu;
        },
        10.0));
    press("Clubs");
    press("Play");
    // loadIsComplite is still true from the previous change while the versus screen runs, so the
    // new target name has to appear before completion means anything.
    ASSERT_TRUE(RunUntil([&] { return controller->levelName == Consts::inGameSceneName; }, 10.0));
    ASSERT_TRUE(RunUntil([&] { return controller->loadIsComplite && !SceneLoader::loading(); }, 20.0));
    EXPECT_EQ(ActiveScene(), Consts::inGameSceneName);
    EXPECT_NE(h.engine().FindObjectOfType<CueController>(true), nullptr);
    EXPECT_NE(ServerController::instance(), nullptr) << "the controller's holder carries the match in";
    // No check follows; these frames let the opened match run its updates.
    h.StepFrames(30);
}

TEST_F(MenuControllerTest, TheCueGatesCloseWhileAPanelIsOnScreenWithoutBeingSet) {
    bool panel = false;
    // The gates ask this function when they are read, so flipping the local flag takes effect at
    // once.
    MenuController::panelOnScreen = [&] { return panel; };
    controller->SetCanControlCue(true);
    controller->SetCanRotateCue(true);
    EXPECT_TRUE(controller->canControlCue());
    panel = true;
    EXPECT_FALSE(controller->canControlCue());
    EXPECT_FALSE(controller->canRotateCue());
    panel = false;
    // Open again without a new call to the setter: the panel masks the stored permission and does
    // not overwrite it.
    EXPECT_TRUE(controller->canControlCue());
    controller->SetCanControlCue(false);
    EXPECT_FALSE(controller->canControlCue());
}

TEST_F(MenuControllerTest, PauseFreezesGameTimeAndTheTouchMenuSeesIt) {
    // Reads the pause through the host interface as well, so the controller and the touch menu
    // must agree on one state.
    auto* host = Rackline::CustomMenu::MenuHost::Current();
    ASSERT_NE(host, nullptr) << "the controller is the touch menu's host";
    controller->Pause(true);
    EXPECT_EQ(h.engine().time().timeScale, 0.0f);
    EXPECT_TRUE(host->isPaused());
    controller->Pause(false);
    EXPECT_EQ(h.engine().time().timeScale, 1.0f);
    EXPECT_FALSE(host->isPaused());
    EXPECT_EQ(controller->tableStatusMultiplier(), 1.0f);
    EXPECT_EQ(controller->table(), 0);
}

} // namespace
