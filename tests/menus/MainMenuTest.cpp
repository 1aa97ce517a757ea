/*
 * Tests the panel menu's history: showing a panel pushes the one before it, Back pops it, and the
 * back key either goes back or quits. Panels are plain named objects listed in panelRelation, so
 * the tests can read the current screen by name and count the active ones. The history and the
 * current screen must stay usable when a panel has no object, when a screen registers itself, and
 * when the menu is reopened.
 */
#include "menus/MainMenu.h"
#include "engine/core/GameObject.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Korvane::UI::MainMenu;
using Panel = MainMenu::Panel;

// A menu with Main, Classic, Pratice and CasinosLevels panels; Shop has no object.
class PanelMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The menu keeps static state, which would otherwise leak from one test into the next.
        MainMenu::ForgetForTests();
        auto* host = engine::GameObject::Create("Menu");
        host->SetActive(false);
        menu = host->AddComponent<MainMenu>();
        for (auto [panel, name] : {std::pair{Panel::Main, "Main"}, std::pair{Panel::Classic, "Classic"},
                                   std::pair{Panel::Pratice, "Practice"}, std::pair{Panel::CasinosLevels, "Levels"}})
            menu->panelRelation.emplace_back(panel, engine::GameObject::Create(name));
        // A listed panel with a null object, for the case where there is nothing to show.
        menu->panelRelation.emplace_back(Panel::Shop, nullptr);
        // Enabling comes last, since it opens Main and therefore needs the relation filled.
        host->SetActive(true);
    }
    void TearDown() override { MainMenu::ForgetForTests(); }

    std::string Shown() const { return menu->CurrentScreen ? menu->CurrentScreen->name() : "none"; }
    int ActivePanels() const {
        int n = 0;
        // Null objects count as not active, so the Shop entry never adds to the sum.
        for (auto& [key, object] : menu->panelRelation)
            n += object && object->activeSelf() ? 1 : 0;
        return n;
    }

    testsupport::Harness h;
    MainMenu* menu = nullptr;
};

// Panels to show, Back calls to make, and what must be seen before and after one press of the back
// key.
struct BackCase {
    const char* name;
    std::vector<Panel> shown; // after the opening Main
    int backs;                // Back() calls before the back key
    std::string afterBacks;
    bool keyQuits;
    std::string afterKey;
};

class PanelHistory : public PanelMenu, public ::testing::WithParamInterface<BackCase> {};

TEST_P(PanelHistory, BackAndTheBackKey) {
    const BackCase& c = GetParam();
    ASSERT_EQ(Shown(), "Main") << "enabled, the menu opens on Main";
    for (Panel p : c.shown)
        menu->ShowPanel(p);
    for (int i = 0; i < c.backs; ++i)
        menu->Back();
    EXPECT_EQ(Shown(), c.afterBacks);
    // Whatever the path, exactly one panel may be left on.
    EXPECT_EQ(ActivePanels(), 1);
    menu->OnBackKey();
    // Read after a single key press: the key quits with an empty history or from the level list,
    // and otherwise does the same as Back.
    EXPECT_EQ(h.engine().quitRequested(), c.keyQuits);
    EXPECT_EQ(Shown(), c.afterKey);
}

// In SamePanelTwice the history is Main, Practice. One Back pops Practice and shows it again, then
// the key pops Main without quitting. The level list quits although Main and Classic are still in
// its history.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelHistory,
    ::testing::Values(
        BackCase{"RootQuits", {}, 0, "Main", true, "Main"},
        BackCase{"OneBackThenTheKey", {Panel::Classic}, 0, "Classic", false, "Main"},
        BackCase{"BackToTheRootThenQuit", {Panel::Classic}, 1, "Main", true, "Main"},
        // The same panel twice is pushed twice: two backs leave it.
        BackCase{"SamePanelTwice", {Panel::Pratice, Panel::Pratice}, 1, "Practice", false, "Main"},
        BackCase{"LevelListQuitsWithHistory", {Panel::Classic, Panel::CasinosLevels}, 0, "Levels", true, "Levels"},
        BackCase{"TwoDeep", {Panel::Classic, Panel::Pratice}, 1, "Classic", false, "Main"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelMenu, BackWithAnEmptyHistoryShowsMainAndKeepsItEmpty) {
    menu->Back();
    EXPECT_EQ(Shown(), "Main");
    EXPECT_TRUE(menu->ScreenHistory.empty());
}

TEST_F(PanelMenu, APanelWithoutObjectOrAnUnknownOneHidesEveryPanel) {
    menu->ShowPanel(Panel::Classic);
    // A null object, the unknown value and a number missing from the relation share one result:
    // all panels off, with CurrentScreen unchanged.
    for (Panel p : {Panel::Shop, Panel::Unknow, static_cast<Panel>(3)}) {
        menu->ShowPanel(p);
        EXPECT_EQ(ActivePanels(), 0);
        EXPECT_EQ(Shown(), "Classic") << "the current screen stays";
    }
}

TEST_F(PanelMenu, AScreenThatShowsItselfIsClosedByBack) {
    auto* sheet = engine::GameObject::Create("Settings");
    // The sheet enters the history without being in panelRelation, so looking it up gives the
    // unknown panel, yet Back can still close it.
    menu->RegisterOnHistory(sheet);
    EXPECT_EQ(menu->GetPanel(sheet), Panel::Unknow);
    menu->OnBackKey();
    EXPECT_FALSE(sheet->activeSelf());
    EXPECT_EQ(Shown(), "Main");
    EXPECT_FALSE(h.engine().quitRequested());
}

TEST_F(PanelMenu, AfterAComputerMatchTheMenuReopensOnTheLevelList) {
    // A static request, so it can be made before a menu is open. Switching the menu off and on
    // stands for the return from the match, and the enabling reads the request instead of opening
    // Main.
    MainMenu::OpenCasinoPanel(nullptr);
    menu->gameObject().SetActive(false);
    menu->gameObject().SetActive(true);
    EXPECT_EQ(Shown(), "Levels");
}

} // namespace
