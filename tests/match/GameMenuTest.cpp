/*
 * Checks what the game menu does when a player leaves a table, and that GameParameters takes
 * itself off its object. Over a computer match GetMenu asks through the current gui and acts only
 * when the yes button's callback runs; in practice without the network it names the active scene
 * for loading at once. The recorder keeps that callback so that a test can press yes itself. The
 * current gui and menu controller are global, so the tests that set them to their own objects put
 * them back.
 */
#include "MatchTable.h"

#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "match/GameMenu.h"

#include <gtest/gtest.h>

using namespace matchtest;

namespace {

class ConfirmRecorder : public RecordingGui {
public:
    int shown = 0;
    ButtonData confirm;
    // Only the last button is kept, as the leaving action hangs on its callback; the other one is
    // ignored.
    void Confirm(const std::string&, const std::string&, const ButtonData&, const ButtonData& yes) override {
        ++shown;
        confirm = yes;
    }
};

TEST(GameMenu, LeavingAComputerMatchGivesTheOpponentThePrizeUpToItsCap) {
    MatchTable t([](ServerController& h) {
        h.hasDetails = true;
        h.otherName = "Marlo";
        // 950 + 100 would be 1050, so the cap of 1000 decides the amount stored under the
        // opponent's name.
        h.otherCoins = 950;
        h.prize = 100;
        h.maxCoins = 1000;
    });
    ConfirmRecorder popups;
    InGameGui::SetCurrent(&popups);
    int loads = 0;
    t.menu->OnLoadLevel.Add([&](auto*) { ++loads; });
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<GameMenu>();
    menu->GetMenu();
    ASSERT_EQ(popups.shown, 1);
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("Marlo_Coins", 0), 0) << "nothing before the confirm";
    popups.confirm.callback();
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("Marlo_Coins", 0), 1000);
    EXPECT_FALSE(t.menu->playWithAI);
    EXPECT_EQ(loads, 1);
    // The recorder is destroyed before the table, so the table's own gui becomes current again
    // while both still exist.
    InGameGui::SetCurrent(&t.gui);
}

TEST(GameMenu, PracticeWithoutTheNetworkRestartsTheTableWithoutAPopup) {
    testsupport::Harness h;
    engine::GameObject* controller = engine::GameObject::Create("Controller");
    // The controller has to survive the scene load below, or GetMenu would find none.
    engine::DontDestroyOnLoad(controller);
    auto* menuController = controller->AddComponent<Rackline::CustomMenu::MenuController>();
    menuController->useNetwork = false;
    menuController->playWithAI = false;
    MenuControllerGenerator::SetController(menuController);
    ConfirmRecorder popups;
    InGameGui::SetCurrent(&popups);
    h.engine().scenes().Register("Practice", [](engine::Scene&) {});
    h.engine().scenes().LoadScene("Practice");
    h.StepFrames(10, 0.02);
    ASSERT_NE(h.engine().scenes().GetActiveScene(), nullptr);
    ASSERT_EQ(h.engine().scenes().GetActiveScene()->name(), "Practice");
    // Having no match holder is what makes this a practice table, so it is asserted before the
    // menu is opened.
    ASSERT_EQ(ServerController::instance(), nullptr);
    ASSERT_EQ(MenuControllerGenerator::controller(), menuController);
    engine::GameObject::Create("Menu")->AddComponent<GameMenu>()->GetMenu();
    EXPECT_EQ(popups.shown, 0);
    EXPECT_EQ(menuController->levelName, "Practice") << "the same table again";
    InGameGui::SetCurrent(nullptr);
    MenuControllerGenerator::SetController(nullptr);
}

TEST(GameMenu, GameParametersRemovesItself) {
    testsupport::Harness h;
    engine::GameObject* object = engine::GameObject::Create("Parameters");
    object->AddComponent<GameParameters>();
    h.StepFrames(1, 0.02);
    EXPECT_EQ(object->GetComponent<GameParameters>(), nullptr);
    EXPECT_TRUE(object->IsAlive());
}

} // namespace
