#include "engine/core/GameObject.h"
#include "ingame_ui/PostMatchFlow.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuGUI2.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

// The menu takes over what the match's post-match flow leaves for it: the popup to open on the
// way back and the career page to start on.
TEST(PostMatchHandOver, TheMenuBindsWhatTheMatchLeavesForIt) {
    testsupport::Harness h;
    Korvane::UI::MainMenu::ForgetForTests();
    MainMenuGUI2::SetStartOnState(MenuStates::MainMenu);
    PostMatchFlow::Menu = {};
    engine::GameObject::Create("Menu")->AddComponent<Korvane::UI::MainMenu>();
    ASSERT_TRUE(PostMatchFlow::Menu.autoOpenPopup);
    ASSERT_TRUE(PostMatchFlow::Menu.startOnCareer);
    PostMatchFlow::Menu.autoOpenPopup(true, 0.5f);
    PostMatchFlow::Menu.startOnCareer();
    EXPECT_TRUE(Korvane::UI::MainMenu::AutoOpenPopup);
    EXPECT_FLOAT_EQ(Korvane::UI::MainMenu::AutoOpenPopupDelay, 0.5f);
    EXPECT_EQ(MainMenuGUI2::m_startOnState, MenuStates::Career);
    Korvane::UI::MainMenu::ForgetForTests();
    MainMenuGUI2::SetStartOnState(MenuStates::MainMenu);
    PostMatchFlow::Menu = {};
}

} // namespace
