// The rating popup the older menu asks for when the player comes back to a club list: a club match
// played from the menu, lost and given up, returns to the menu on its club state, and the prompt
// shows when the player has played enough.
#include "MenuFlowFixture.h"

#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "data/Profile.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/framework/GameValues.h"
#include "ingame_ui/FeedbackPopup.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupMan.h"
#include "ingame_ui/PopupSystem.h"
#include "match/GameManager.h"

#include <gtest/gtest.h>

using namespace menustest;

namespace {

class ReviewRoad : public MenuFlow {
protected:
    // Plays a club table from its card, loses it and gives up from the level-failed popup.
    void LoseAClubMatch() {
        Tap(Widget("Clubs"));
        Tap(Widget("Play", Shown()));
        ASSERT_TRUE(
            RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
        h.StepFrames(10);
        auto* referee = h.engine().FindObjectOfType<GameManager>();
        ASSERT_NE(referee, nullptr);
        referee->ForceLose = true;
        referee->ActivateMenuButtons(true, true);
        auto* view = Korvane::UI::Popup::PopupSystem::Instance();
        ASSERT_TRUE(
            RunUntil([&] { return view->closeButton && view->closeButton->gameObject().activeInHierarchy(); }, 5.0));
        h.StepFrames(30);
        Tap(&view->closeButton->gameObject());
        ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::menuSceneName && !SceneLoader::loading(); }, 30.0));
    }
    PopupType OlderPopupAfterTheMenuOpens() {
        RunUntil([] { return MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->state() != MenuStates::None; },
                 5.0);
        RunUntil([] { return MainMenuGUI2::instance()->canPerformUIAction(); }, 5.0);
        h.StepFrames(5);
        return PopupMan::hasInstance() ? PopupMan::instance()->type() : PopupType::None;
    }
};

TEST_F(ReviewRoad, BackFromAClubMatchTheMenuOpensOnItsClubsAndAsksForARating) {
    BootToMenu();
    Profile::instance().careerLevelsComplete(3);
    Plimber::Game::GameValues::SetValue("c_mp", 1);
    engine::PreferenceStore::Current().DeleteKey(PrefKeys::TIMESTOREVIEW);
    LoseAClubMatch();
    ASSERT_GE(Profile::instance().offlineMathesPlayed(), 2) << "the match counts as played";
    ASSERT_EQ(Profile::instance().careerLevelsComplete(), 3);
    ASSERT_EQ(engine::PreferenceStore::Current().GetInt(PrefKeys::TIMESTOREVIEW, 2), 2);
    EXPECT_EQ(OlderPopupAfterTheMenuOpens(), PopupType::Feedback);
    EXPECT_EQ(MainMenuGUI2::instance()->state(), MenuStates::Classic);
    EXPECT_EQ(MainMenuGUI2::m_startOnState, MenuStates::MainMenu) << "the start state is used once";
    auto* popup = h.engine().FindObjectOfType<FeedbackPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->multiplayer());

    // Closing it asks again two matches later.
    PopupMan::instance()->Action2();
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt(PrefKeys::TIMESTOREVIEW, 0), 4);
}

struct Quiet {
    const char* name;
    int levels;
    int review; // "playTimesToReview"
};

class QuietRoad : public ReviewRoad, public ::testing::WithParamInterface<Quiet> {};

TEST_P(QuietRoad, NoRatingBeforeThreeCareerLevelsOrOnceAnswered) {
    BootToMenu();
    Profile::instance().careerLevelsComplete(GetParam().levels);
    Plimber::Game::GameValues::SetValue("c_mp", 5);
    engine::PreferenceStore::Current().SetInt(PrefKeys::TIMESTOREVIEW, GetParam().review);
    LoseAClubMatch();
    EXPECT_NE(OlderPopupAfterTheMenuOpens(), PopupType::Feedback);
    EXPECT_EQ(MainMenuGUI2::instance()->state(), MenuStates::Classic);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietRoad, ::testing::Values(Quiet{"TwoLevels", 2, 2}, Quiet{"Answered", 5, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
