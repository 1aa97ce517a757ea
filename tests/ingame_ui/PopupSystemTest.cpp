/*
 * Drives the popup view through PopupSystem's calls, steps frames and reads back the result: the
 * history, the labels, which widgets are active and how they fade. Cases inside one test share the
 * fixture's view, so they either reset it with ChangeScreen or count on the next show to replace
 * what the last one left. Frames have to pass after an animated show or close before the final
 * state can be read. Buttons are pressed by calling their handlers directly, without pointer
 * input.
 */
#include "PopupTestKit.h"

#include "engine/core/SceneManager.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

using namespace popuptest;

namespace {

// The history is compared from the oldest entry to the top one. A null title skips the label
// check, for cases that end hidden. steps gets a frame-stepping callback because the table's
// lambdas capture nothing of the fixture.
struct HistoryCase {
    const char* name;
    std::function<void(PopupSystem&, const std::function<void()>& step)> steps;
    std::vector<std::string> history;
    bool visible;
    const char* title; // what the title label shows, when visible
};

void ShowTitled(PopupSystem& v, const std::string& title) {
    v.Show(title, "", PopupSystem::DefaultClose(), nullptr, nullptr,
           std::make_shared<PopupData::BaseOptions>(true, false, nullptr, ""));
}

} // namespace

TEST_F(PopupTest, HistoryAndBack) {
    const std::vector<HistoryCase> cases = {
        {"one view", [](PopupSystem& v, auto&) { ShowTitled(v, "A"); }, {"A"}, true, "A"},
        {"a popup over another covers it",
         [](PopupSystem& v, auto&) {
             ShowTitled(v, "A");
             ShowTitled(v, "B");
         },
         {"A", "B"},
         true,
         "B"},
        {"ten entries are cut to the top before the eleventh",
         [](PopupSystem& v, auto&) {
             // A to J fill ten entries. Showing K first cuts the history to its top, J, and then
             // adds K, which leaves J and K.
             for (int i = 0; i < 11; ++i)
                 ShowTitled(v, std::string(1, static_cast<char>('A' + i)));
         },
         {"J", "K"},
         true,
         "K"},
        {"previous returns to the covered popup",
         [](PopupSystem& v, auto&) {
             ShowTitled(v, "A");
             ShowTitled(v, "B");
             v.PreviousPopup();
         },
         {"A"},
         true,
         "A"},
        {"previous from the last entry hides and empties",
         [](PopupSystem& v, auto&) {
             ShowTitled(v, "A");
             v.PreviousPopup();
         },
         {},
         false,
         nullptr},
        {"previous with no history does nothing", [](PopupSystem& v, auto&) { v.PreviousPopup(); }, {}, false, nullptr},
        {"back runs the top popup's negative button",
         [](PopupSystem& v, auto& step) {
             ShowTitled(v, "A");
             // This close goes back one popup instead of using the default close. With the default
             // one the history would end empty, and the case could not show that back uncovers A.
             auto close = std::make_shared<ButtonData>("x", [&v] { v.PreviousPopup(); });
             v.Show("B", "", close, nullptr, nullptr,
                    std::make_shared<PopupData::BaseOptions>(true, false, nullptr, ""));
             step();
             Korvane::Core::BackManager::Instance()->Back();
         },
         {"A"},
         true,
         "A"},
        {"the default close hides and forgets the history",
         [](PopupSystem& v, auto&) {
             ShowTitled(v, "A");
             ShowTitled(v, "B");
             PopupSystem::DefaultClose()->Callback();
         },
         {},
         false,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.steps(*view, [this] { Step(); });
        // Hiding fades over several frames, so IsVisible is read after a full step of 30.
        Step();
        EXPECT_EQ(Titles(), c.history);
        EXPECT_EQ(PopupSystem::IsVisible(), c.visible);
        if (c.title) {
            EXPECT_EQ(view->title->text, c.title);
        }
        // Back to a hidden view with no history for the next case.
        view->ChangeScreen(false, true, false);
        Step();
    }
}

TEST_F(PopupTest, WhileVisibleTheViewTakesTheBackKeyAlone) {
    int lower = 0;
    // The handler stands for a screen under the popup, and the first Back shows that it can be
    // reached at all. It counts into a local by reference, so it must be unregistered before the
    // test returns.
    auto low = Korvane::Core::BackManager::RegisterBack(
        10, [&] { ++lower; }, false);
    Korvane::Core::BackManager::Instance()->Back();
    EXPECT_EQ(lower, 1) << "nothing covers the screen yet";

    // An offer has no negative button: the back key does nothing, and still reaches no one below.
    PopupSystem::Offer(std::make_shared<PopupData::OfferOptions>("bundle_rookie", false, false, nullptr, ""));
    Step();
    ASSERT_TRUE(PopupSystem::IsVisible());
    EXPECT_TRUE(Shown(view->offer.Get()));
    EXPECT_FALSE(Shown(view->popupWarper.Get()));
    Korvane::Core::BackManager::Instance()->Back();
    EXPECT_EQ(lower, 1);
    EXPECT_TRUE(PopupSystem::IsVisible());

    // No frame is stepped between hiding and Back, so the view has to give up the key at once and
    // not some frames later.
    view->ChangeScreen(false, true, false);
    Korvane::Core::BackManager::Instance()->Back();
    EXPECT_EQ(lower, 2) << "hiding gives the back key back";
    Korvane::Core::BackManager::UnregisterBack(low);
}

TEST_F(PopupTest, PositiveButtonGoesToTheButtonOfItsClass) {
    // cost is the exact text of the price label. It is compared on the bet button when bet is set
    // and on the bill button otherwise, so it must be null where neither shows.
    struct Case {
        const char* name;
        ButtonDataPtr positive;
        bool confirm, bet, bill;
        const char* cost;
    };
    const auto price = [](Price c, int v) { return std::make_shared<CurrencyButtonData>("", nullptr, c, v); };
    // The record's class and currency pick the button: a plain record goes to confirm, Bets to
    // bet, Bills to bill, and Tickets to none of them. On the bet button a price of 0 reads Free
    // after the sprite, and a caption goes in front with two spaces between. The bill button shows
    // the bare number.
    const std::vector<Case> cases = {
        {"plain", Button("OK"), true, false, false, nullptr},
        {"gold price", price(Price::Bets, 50), false, true, false, "<sprite=2> 50"},
        {"free gold price", price(Price::Bets, 0), false, true, false, "<sprite=2> Free"},
        {"a caption goes before the price", std::make_shared<CurrencyButtonData>("Retry", nullptr, Price::Bets, 20),
         false, true, false, "Retry  <sprite=2> 20"},
        {"gem price", price(Price::Bills, 7), false, false, true, "7"},
        {"ticket price shows nowhere", price(Price::Tickets, 3), false, false, false, nullptr},
        {"an ad record is a price",
         std::make_shared<ADButtonData>("double_reward", -1.0f, "", "", "", "", nullptr, Price::Bets, 9), false, true,
         false, "<sprite=2> 9"},
        {"none", nullptr, false, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases follow each other without a reset, so each Confirm must also turn off the button
        // that the case before it left on.
        PopupSystem::Confirm("T", "D", Button("No"), c.positive);
        Step();
        EXPECT_EQ(Shown(view->confirmButton.Get()), c.confirm);
        EXPECT_EQ(Shown(view->betButton.Get()), c.bet);
        EXPECT_EQ(Shown(view->billButton.Get()), c.bill);
        if (c.cost) {
            auto& button = c.bet ? *view->betButton : *view->billButton;
            EXPECT_EQ(button.costText->text, c.cost);
        }
    }
}

TEST_F(PopupTest, CloseButtonsAndCaptions) {
    PopupSystem::Confirm("T", "", Button("No"), Button(""), true, true);
    Step();
    EXPECT_FALSE(Shown(view->closeButton.Get()));
    EXPECT_TRUE(Shown(view->redCloseButton.Get())) << "the alternative close takes the negative button";
    EXPECT_TRUE(Shown(view->confirmButton.Get())) << "an empty caption hides only the caption";
    EXPECT_FALSE(Shown(view->confirmButton->buttonText.Get()));
    EXPECT_FALSE(Shown(view->description.Get())) << "an empty description hides its label";

    // Opening over the first popup rather than on an empty view shows that the red close is
    // swapped back for the plain one.
    PopupSystem::Notification("N", "text", true);
    Step();
    EXPECT_TRUE(Shown(view->closeButton.Get()));
    EXPECT_FALSE(Shown(view->redCloseButton.Get()));
    EXPECT_TRUE(Shown(view->background.Get())) << "an interactable background closes";
    EXPECT_FALSE(Shown(view->titleBackground.Get()));
    view->background->OnClick();
    Step();
    EXPECT_FALSE(PopupSystem::IsVisible());
    EXPECT_TRUE(view->HistoryData().empty());
}

TEST_F(PopupTest, LevelPopupsShowTheirRowsAndAds) {
    int confirmed = 0;
    // Level 4 with a prize of 150 and two stars: the first two star toggles are on, and the ad is
    // worth 2 * 150 = 300.
    PopupSystem::LevelComplete("Win", "", 4, 150, false, 2, Button("Next", [&] { ++confirmed; }), nullptr);
    Step();
    for (size_t i = 0; i < view->stars.size(); ++i)
        EXPECT_EQ(view->stars[i]->isOn(), i < 2) << i;
    EXPECT_TRUE(Shown(view->doubleReward.Get()));
    EXPECT_TRUE(Shown(view->levelFeedback.Get()));
    EXPECT_FALSE(Shown(view->boosterHolder.Get()));
    // The shipped "all" entry doubles: the ad pays twice the prize and its OK goes on as the popup's confirm.
    ASSERT_TRUE(view->doubleReward->ButtonData());
    EXPECT_EQ(view->doubleReward->ButtonData()->ID, "double_reward");
    EXPECT_EQ(view->doubleReward->RewardValue(), 300);
    const int gold = profile().GetCurrency(::Currency::Gold);
    // Reward is called as if a video had ended with a grant, so the ad source is not involved. It
    // pays, replaces the popup by a message and hands the level popup's confirm on to that
    // message, which is why one press of OK raises confirmed.
    view->doubleReward->Reward(true);
    Step();
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), gold + 300);
    EXPECT_EQ(view->title->text, "Double reward");
    view->confirmButton->OnClick();
    EXPECT_EQ(confirmed, 1);

    PopupSystem::LevelFail("Lost", "", std::make_shared<CurrencyButtonData>("Retry", nullptr, Price::Bets, 20),
                           Button("Menu"), 1);
    Step();
    EXPECT_FALSE(Shown(view->doubleReward.Get())) << "a failed level has no level number";
    EXPECT_FALSE(Shown(view->levelFeedback.Get()));
    EXPECT_TRUE(Shown(view->starsHolder.Get()));

    PopupSystem::LevelConfirm("Level 3", "", 0, Button("Back"),
                              std::make_shared<CurrencyButtonData>("Play", nullptr, Price::Bets, 100));
    Step();
    EXPECT_TRUE(Shown(view->boosterHolder.Get()));
    EXPECT_TRUE(Shown(view->starsHolder.Get())) << "booster options are star options too";
    EXPECT_TRUE(Shown(view->freeBooster.Get()));
    EXPECT_EQ(view->freeBooster->ButtonData()->ID, "level_booster");

    // The LevelConfirm call below repeats the one above, so the lock is the single cause of the
    // missing free booster.
    catalogue.boosters[1]->Locked(true);
    PopupSystem::LevelConfirm("Level 3", "", 0, Button("Back"),
                              std::make_shared<CurrencyButtonData>("Play", nullptr, Price::Bets, 100));
    Step();
    EXPECT_FALSE(Shown(view->freeBooster.Get())) << "a locked booster hides the free one";
}

TEST_F(PopupTest, APreciseLevelsMarkGoesWithItsPopup) {
    PopupSystem::LevelComplete("Win", "", 4, 150, true, 3, Button("Next"), nullptr);
    Step();
    EXPECT_TRUE(Shown(view->levelPrecision.Get()));
    PopupSystem::Notification("Not enough", "You don't have enough gold.", true);
    Step();
    EXPECT_FALSE(Shown(view->levelPrecision.Get())) << "the mark lingered into a plain popup";
    PopupSystem::LevelComplete("Win", "", 4, 150, false, 2, Button("Next"), nullptr);
    Step();
    EXPECT_FALSE(Shown(view->levelPrecision.Get()));
}

TEST_F(PopupTest, LikeRecordsOnlyTheLevelOfTheCurrentShow) {
    // Two levels are shown in a row with no vote on the first. A vote handler kept from the first
    // show would then write to level 4 as well as level 5.
    PopupSystem::LevelComplete("Win", "", 4, 10, false, 3, Button("Next"), nullptr);
    Step();
    PopupSystem::LevelComplete("Win", "", 5, 10, false, 3, Button("Next"), nullptr);
    Step();
    view->levelFeedbackLike->onClick.Invoke();
    EXPECT_EQ(profile().GetLevelFeedback(5), PopupSystem::LIKE_VALUE);
    EXPECT_EQ(profile().GetLevelFeedback(4), 0);
    EXPECT_FALSE(Shown(view->levelFeedback.Get()));
    view->levelFeedbackDislike->onClick.Invoke();
    EXPECT_EQ(profile().GetLevelFeedback(5), PopupSystem::LIKE_VALUE) << "a rated row takes no second vote";

    PopupSystem::LevelComplete("Win", "", 5, 10, false, 3, Button("Next"), nullptr);
    Step();
    EXPECT_FALSE(Shown(view->levelFeedback.Get())) << "a rated level is not asked again";
}

TEST_F(PopupTest, AnimatedShowNeedsTheAnimator) {
    // Recording the entry and opening the view are separate: without an animator the history holds
    // T although nothing appears.
    view->animator.Reset();
    PopupSystem::Confirm("T", "", Button("No"), nullptr);
    Step();
    EXPECT_FALSE(PopupSystem::IsVisible());
    EXPECT_EQ(Titles(), std::vector<std::string>{"T"});
}

TEST_F(PopupTest, OpensWithAScaleAndFadeAndClosesWithAFade) {
    PopupSystem::Confirm("T", "", Button("No"), nullptr);
    // One frame in, the view is already visible but mostly transparent; by frame 16 the alpha is
    // 1. Closing is gradual too: after 4 frames the view is still up, after 14 it is gone.
    Step(1);
    EXPECT_TRUE(PopupSystem::IsVisible());
    auto* group = view->rootWarper->GetComponent<engine::ui::CanvasGroup>();
    EXPECT_LT(group->alpha, 0.5f);
    Step(15);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    PopupSystem::DefaultClose()->Callback();
    Step(4);
    EXPECT_TRUE(PopupSystem::IsVisible()) << "still fading out";
    Step(10);
    EXPECT_FALSE(PopupSystem::IsVisible());
}

TEST_F(PopupTest, FadeGroupsShowOneAtATime) {
    PopupBase::FadeGroup* groups = view->fadeGroups.data();
    const auto alpha = [&](int g) { return groups[g].affectImages.front()->color.a; };
    // -1 gives the same picture as group 0 on top, which is also the state one frame after the
    // LevelComplete below.
    view->ResetFade(-1);
    EXPECT_EQ(alpha(0), 1.0f);
    EXPECT_EQ(alpha(1), 0.0f);
    view->ResetFade(1);
    EXPECT_EQ(alpha(0), 0.0f);
    EXPECT_EQ(alpha(1), 1.0f);

    int visible = 0;
    groups[1].OnVisible().Add([&] { ++visible; });
    PopupSystem::LevelComplete("Win", "", 4, 10, true, 3, Button("Next"), nullptr);
    Step(1);
    EXPECT_EQ(alpha(0), 1.0f);
    // The product is 156 frames. With the one stepped before, that makes 157, by which time
    // OnVisible has fired once; 60 more frames finish the cross-fade.
    Step(static_cast<int>((2.0 + 0.6) * 60));
    EXPECT_EQ(visible, 1) << "the second group shows half way through the cross-fade";
    Step(60);
    EXPECT_NEAR(alpha(1), 1.0f, 1e-4);
    EXPECT_NEAR(alpha(0), 0.0f, 1e-4);
}

TEST_F(PopupTest, BackInFocusTheShownNotificationsGo) {
    using Korvane::Mobile::Notification::MobileNotification;
    auto& notifications = h.engine().Service<engine::LocalNotificationService>();
    // A delay of 0 is due at once and 86400 seconds is a day away, so coming back must remove the
    // first and keep the second.
    MobileNotification::ScheduleNotification("Due", "now", 0.0f);
    MobileNotification::ScheduleNotification("Later", "tomorrow", 86400.0f);
    view->OnApplicationPause(true);
    EXPECT_EQ(notifications.Pending().size(), 2u) << "going away deletes nothing";
    view->OnApplicationPause(false);
    EXPECT_TRUE(notifications.TakeDue().empty());
    ASSERT_EQ(notifications.Pending().size(), 1u);
    EXPECT_EQ(notifications.Pending().front().title, "Later");
}

TEST_F(PopupTest, TheViewOutlivesSceneLoads) {
    auto& scenes = h.engine().scenes();
    scenes.Register("Next", [](engine::Scene&) {});
    scenes.LoadScene("Next");
    Step(5);
    // The pointer must be the same object, not a new view made after the load, since the fixture
    // keeps using the one from SetUp.
    ASSERT_EQ(PopupSystem::Instance(), view);
    PopupSystem::Confirm("Still here", "", Button("No"), nullptr);
    Step();
    EXPECT_TRUE(PopupSystem::IsVisible());
}
