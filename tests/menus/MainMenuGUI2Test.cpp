/*
 * Tests the older menu's state changes, where each state owns one container and a fade leads from
 * one to the next. A request is dropped, not queued, while a fade or a currency count-up runs, so
 * the tests wait for each fade before asking again. The finish event records the order of
 * completed fades, including ones the menu inserts itself. A static start state can send the next
 * menu to another page once.
 */
#include "menus/MainMenuGUI2.h"
#include "engine/core/GameObject.h"
#include "ingame_ui/CurrencyGUI.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class OlderMenu : public ::testing::Test {
protected:
    void SetUp() override {
        MainMenuGUI2::ForgetForTests();
        auto* host = engine::GameObject::Create("OlderMenu");
        // Kept inactive until the containers and the currency bar are assigned, because enabling
        // it starts the routine that uses them.
        host->SetActive(false);
        menu = host->AddComponent<MainMenuGUI2>();
        for (size_t i = 0; i < MainMenuGUI2::STATES; ++i)
            menu->m_menuWidgets[i] = engine::GameObject::Create("State" + std::to_string(i));
        bar = engine::GameObject::Create("Bar")->AddComponent<CurrencyGUI>();
        menu->m_currencyGUI = bar;
        host->SetActive(true);
        menu->onChangeStateFinish.Add([this](MenuStates s) { finished.push_back(s); });
        // The start routine opens the main page after half a second.
        h.StepFrames(45);
        // Forgets the opening fade, so that finished holds only what a test asked for.
        finished.clear();
    }
    void TearDown() override { MainMenuGUI2::ForgetForTests(); }
    void Settle() {
        // Waits for the end of a fade, for at most 2 s.
        h.RunUntil([this] { return !menu->inTween(); }, 2.0);
    }

    testsupport::Harness h;
    MainMenuGUI2* menu = nullptr;
    CurrencyGUI* bar = nullptr;
    std::vector<MenuStates> finished;
};

// One path through the menu: the states asked for, the state it must end in and the fades that
// must finish, in order.
struct Transition {
    const char* name;
    std::vector<MenuStates> requests; // each waits for the fades before it
    MenuStates end;
    std::vector<MenuStates> fades;
};

class StateTransitions : public OlderMenu, public ::testing::WithParamInterface<Transition> {};

TEST_P(StateTransitions, EndStateAndFades) {
    ASSERT_EQ(menu->state(), MenuStates::MainMenu);
    for (MenuStates s : GetParam().requests) {
        menu->ChangeState(s);
        Settle();
        // A change between card lists runs as two fades. The first wait can end at the main page
        // between them, so two frames let the second fade start before it is awaited too.
        h.StepFrames(2);
        Settle();
    }
    EXPECT_EQ(menu->state(), GetParam().end);
    EXPECT_EQ(finished, GetParam().fades);
    // For the state with number i only container i may be active, so a container left on by an
    // inserted fade is caught.
    for (size_t i = 0; i < MainMenuGUI2::STATES; ++i)
        EXPECT_EQ(menu->m_menuWidgets[i]->activeSelf(), static_cast<int>(i) == static_cast<int>(menu->state()))
            << "only the state's own container stays";
}

using S = MenuStates;
// An ignored or refused request leaves the fade list empty. Classic to Career gives three fades
// from two requests: Classic, then MainMenu on the way, then Career.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateTransitions,
    ::testing::Values(
        Transition{"ToShop", {S::Shop}, S::Shop, {S::Shop}},
        Transition{"SameStateIgnored", {S::MainMenu}, S::MainMenu, {}},
        // Between card lists the main page fades in first, then the second list.
        Transition{"ClassicToCareerViaMain", {S::Classic, S::Career}, S::Career, {S::Classic, S::MainMenu, S::Career}},
        Transition{"OnlineRefused", {S::Multiplayer}, S::MainMenu, {}},
        Transition{"OptionsThenBack", {S::Options, S::MainMenu}, S::MainMenu, {S::Options, S::MainMenu}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OlderMenu, ARequestDuringAFadeOrACountUpIsDropped) {
    menu->ChangeState(MenuStates::Shop);
    // The fade must be running here, or the dropped request below would prove nothing.
    ASSERT_TRUE(menu->inTween());
    EXPECT_FALSE(menu->canPerformUIAction());
    menu->ChangeState(MenuStates::Options);
    Settle();
    EXPECT_EQ(menu->state(), MenuStates::Shop);

    // Set by hand in place of a real count-up, which blocks requests in the same way as a fade.
    bar->m_inCurrencyAnimation = true;
    EXPECT_FALSE(menu->canPerformUIAction());
    menu->ChangeState(MenuStates::MainMenu);
    // Long enough for a wrongly accepted fade to show itself.
    h.StepFrames(30);
    EXPECT_EQ(menu->state(), MenuStates::Shop) << "not queued either";
    bar->m_inCurrencyAnimation = false;
    EXPECT_TRUE(menu->canPerformUIAction());
}

TEST_F(OlderMenu, TheStartStateIsConsumedOnce) {
    // Set before the second menu exists, because its start routine reads the value.
    MainMenuGUI2::SetStartOnState(MenuStates::Classic);
    auto* host = engine::GameObject::Create("Second");
    host->SetActive(false);
    menu->gameObject().SetActive(false);
    engine::Destroy(&menu->gameObject());
    // Destruction takes effect with the next frame, so the first menu is gone before the second is
    // added.
    h.StepFrames(1);
    auto* second = host->AddComponent<MainMenuGUI2>();
    host->SetActive(true);
    h.StepFrames(45);
    EXPECT_EQ(second->state(), MenuStates::Classic);
    // Back at the default, so a third menu would open on the main page again.
    EXPECT_EQ(MainMenuGUI2::m_startOnState, MenuStates::MainMenu);
}

} // namespace
