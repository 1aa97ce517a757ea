/*
 * Checks buttons that lock for a time after a tap and remember the end of the lock under their id.
 * The tests drive a fake clock, a fake ad service and the network setting, stepping frames so that
 * the buttons notice each change. The stored value is a tick count: a time in the past means free,
 * a time ahead means locked, and the largest date means locked until something releases it. The ad
 * tests add the payout, and the popup tests add a lock that lasts until the match ends.
 */
#include "PopupTestKit.h"

#include "data/PlayerData_KEYS.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ingame_ui/PopupFrame.h"

#include <gtest/gtest.h>

using namespace popuptest;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

// Builds a button with an image and a clock label whose text is the template for hours, minutes
// and seconds. The id and interval are set before the caller steps its first frame, because that
// step reads the stored timer for the id.
template <class T> T* MakeButton(const std::string& id, float interval) {
    engine::GameObject* go = engine::GameObject::Create("Timed");
    go->AddComponent<engine::ui::Image>();
    go->AddComponent<engine::ui::Button>();
    auto* clockLabel = engine::GameObject::Create("Clock", &go->transform())->AddComponent<engine::ui::Text>();
    clockLabel->text = "{0}:{1}:{2}";
    auto* b = go->AddComponent<T>();
    b->id = id;
    b->intervalSeconds = interval;
    b->clock = Korvane::UI::UIText(clockLabel);
    return b;
}

// Returns 0 when nothing is stored. The epoch itself has a large tick count, so 0 cannot be
// confused with a time the buttons write.
int64_t Stored(const std::string& id) {
    return Korvane::Core::PlayerData::GetData<int64_t>(Korvane::Core::PlayerData_KEYS::stats::TableName,
                                                       TimedButton::TIMER_ENTRY, id, int64_t{0}, false);
}

} // namespace

// The conversion must keep milliseconds, as the 1234 ms case shows, and the largest date must
// survive in both directions, since it is stored as the mark of an open-ended lock.
TEST(TimedButtonClock, TicksAndTheLargestDate) {
    const UtcTime epoch{};
    EXPECT_EQ(TimedButton::ToTicks(epoch), 621355968000000000);
    EXPECT_EQ(TimedButton::FromTicks(TimedButton::ToTicks(epoch + milliseconds(1234))), epoch + milliseconds(1234));
    EXPECT_EQ(TimedButton::ToTicks(TimedButton::MaxDate), TimedButton::MAX_TICKS);
    EXPECT_EQ(TimedButton::FromTicks(TimedButton::MAX_TICKS), TimedButton::MaxDate);
    EXPECT_EQ(UtcTimeText::ToIso8601(TimedButton::MaxDate), "9999-12-31T23:59:59.999Z");
}

// Fractions of a second are cut, not rounded, so 1500 ms shows one second. A time already past
// shows zeros. 25 hours and 2 minutes wraps to 01:02:00.
TEST(TimedButtonClock, ClockTextKeepsHoursMinutesSeconds) {
    struct Case {
        milliseconds remaining;
        const char* text;
    };
    const std::vector<Case> cases = {
        {seconds(59), "00:00:59"},
        {minutes(61) + seconds(1), "01:01:01"},
        {hours(25) + minutes(2), "01:02:00"}, // days are not shown
        {milliseconds(1500), "00:00:01"},
        {milliseconds(-2000), "00:00:00"},
    };
    std::string wait;
    // 61 minutes and 5 seconds is 1 h 1 min 5 s. The template leaves out {1}, so the minutes
    // simply do not appear.
    TimedButton::FormatClock("Wait {2}s ({0}h)", minutes(61) + seconds(5), wait);
    EXPECT_EQ(wait, "Wait 05s (01h)") << "placeholders in any order, other text kept";
    for (const auto& c : cases) {
        std::string out;
        TimedButton::FormatClock("{0}:{1}:{2}", c.remaining, out);
        EXPECT_EQ(out, c.text) << c.remaining.count();
    }
}

TEST_F(PopupTest, TimedButtonLocksForItsIntervalAndRemembersIt) {
    auto* b = MakeButton<TimedButton>("free_test", 60.0f);
    Step(1);
    EXPECT_TRUE(b->CanInteract()) << "a missing stored value starts free";
    EXPECT_EQ(Stored("free_test"), TimedButton::ToTicks(clock.now)) << "and writes the current time";
    b->Button()->onClick.Invoke();
    Step(1);
    EXPECT_FALSE(b->Button()->interactable);
    EXPECT_TRUE(b->Effect()->greyscale);
    EXPECT_EQ(b->clock.skrivoVesk->text, "00:01:00");
    // What is stored is the end of the lock, not the time of the tap. That lets another button
    // with the same id work out the time left.
    EXPECT_EQ(Stored("free_test"), TimedButton::ToTicks(clock.now + seconds(60)));

    clock.Advance(59);
    Step(1);
    EXPECT_EQ(b->clock.skrivoVesk->text, "00:00:01");
    // 59 + 1 seconds lands exactly on the stored end, and the button must already be free at that
    // moment.
    clock.Advance(1);
    Step(1);
    EXPECT_TRUE(b->Button()->interactable);
    EXPECT_FALSE(b->Effect()->greyscale);
    EXPECT_FALSE(Shown(b->clock.skrivoVesk.Get()));

    // A new button on the same id reads the stored lock.
    b->Button()->onClick.Invoke();
    auto* again = MakeButton<TimedButton>("free_test", 60.0f);
    Step(1);
    EXPECT_EQ(again->TimerEnd(), clock.now + seconds(60));
    EXPECT_FALSE(again->CanInteract());
}

TEST_F(PopupTest, TimedButtonWithoutASyncedClockIsOfflineAndWritesNothing) {
    // Set before the button exists, so its first frame meets a clock it cannot rely on. The
    // remaining time is then the largest span, which keeps it locked.
    clock.synced = false;
    auto* b = MakeButton<TimedButton>("offline_test", 60.0f);
    Step(1);
    EXPECT_EQ(b->RemaningTime(), TimedButton::MaxSpan);
    EXPECT_FALSE(b->Button()->interactable);
    EXPECT_EQ(b->clock.skrivoVesk->text, "Offline");
    EXPECT_EQ(Stored("offline_test"), 0) << "the fetch waits for the sync";

    clock.synced = true;
    // Announces the sync to buttons that are waiting for it. They then do the fetch they put off,
    // which writes the current time as for any new id.
    TimedButton::DateSynced();
    Step(1);
    EXPECT_TRUE(b->Button()->interactable);
    EXPECT_EQ(Stored("offline_test"), TimedButton::ToTicks(clock.now));
}

// An interval below zero has no end of its own: the tap stores the largest date, and even 400 days
// later the button is still locked. Fetching is what frees it.
TEST_F(PopupTest, NegativeIntervalLocksUntilTheNextFetch) {
    auto* b = MakeButton<TimedButton>("until_test", -1.0f);
    Step(1);
    b->Button()->onClick.Invoke();
    Step(1);
    EXPECT_EQ(b->TimerEnd(), TimedButton::MaxDate);
    EXPECT_EQ(Stored("until_test"), TimedButton::MAX_TICKS);
    clock.Advance(24 * 3600.0 * 400);
    Step(1);
    EXPECT_FALSE(b->CanInteract());
    b->FetchData();
    EXPECT_TRUE(b->CanInteract()) << "every fetch releases a negative-interval button";
}

TEST(TimedAdButtonReward, RoundsHalvesToEven) {
    struct Case {
        int value;
        float multiplier;
        int reward;
    };
    // The products are 7.5, 2.5, 1.5, 3.5 and 400. The halves go to the even neighbour, giving 8,
    // 2, 2 and 4, where plain rounding up would give 3 for the second.
    for (const Case& c : std::vector<Case>{{5, 1.5f, 8}, {5, 0.5f, 2}, {3, 0.5f, 2}, {7, 0.5f, 4}, {100, 4.0f, 400}}) {
        // A plain TEST has no fixture, so each case makes its own harness before creating a game
        // object.
        testsupport::Harness h;
        auto* b = engine::GameObject::Create("Ad")->AddComponent<TimedAdButton>();
        b->MatchValue = c.value;
        b->Multiplier = c.multiplier;
        EXPECT_EQ(b->RewardValue(), c.reward) << c.value << " x " << c.multiplier;
    }
}

// Each button is made with 60 seconds, which the table must replace. An id the table does not know
// gives 0, not the 60 it was made with.
TEST_F(PopupTest, AdButtonReadsItsIntervalFromTheRewardedTable) {
    struct Case {
        const char* id;
        float interval;
    };
    for (const Case& c : std::vector<Case>{{"free_chips", 7200.0f}, {"level_booster", 0.0f}, {"no_such_id", 0.0f}}) {
        auto* b = MakeButton<TimedAdButton>(c.id, 60.0f);
        Step(1);
        EXPECT_EQ(b->Interval(), c.interval) << c.id;
    }
    // With no timer the claim leaves the button free at once.
    auto* b = MakeButton<TimedAdButton>("level_booster", 60.0f);
    b->MatchValue = 10;
    Step(1);
    b->Button()->onClick.Invoke();
    Step(1);
    EXPECT_TRUE(b->CanInteract());
}

TEST_F(PopupTest, AdButtonPaysAfterAWatchedVideoOnly) {
    auto* b = MakeButton<TimedAdButton>("free_chips", 60.0f);
    b->showAD = true;
    b->MatchValue = 25;
    int rewarded = 0;
    b->OnReward().Add([&] { ++rewarded; });
    Step(1);
    engine::Settings::Get().Set("network", "lan");
    const int gold = profile().GetCurrency(::Currency::Gold);

    // The video is shown but not granted, so it adds to ads.shown without paying or starting the
    // timer.
    ads.grant = false;
    b->Button()->onClick.Invoke();
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), gold);
    EXPECT_TRUE(b->HaveReachTime()) << "an unwatched video leaves the button free";

    ads.grant = true;
    b->Button()->onClick.Invoke();
    Step();
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), gold + 25);
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(b->HaveReachTime());
    EXPECT_EQ(view->title->text, "Free chips");

    ads.ready = false;
    // 7200 seconds is the table's interval for free_chips, so the timer has run out and the
    // missing video is the one thing in the way. The two videos counted are the refused one and
    // the paid one.
    clock.Advance(7200);
    b->Button()->onClick.Invoke();
    EXPECT_EQ(ads.shown, 2) << "no video ready: the tap is ignored";

    // A video is ready again, so this tap is stopped by the network alone. It opens a message,
    // unlike the tap before it.
    ads.ready = true;
    engine::Settings::Get().Set("network", "none");
    b->Button()->onClick.Invoke();
    Step();
    EXPECT_EQ(ads.shown, 2);
    EXPECT_EQ(view->title->text, "No connection");
}

TEST_F(PopupTest, PopupAdButtonStaysLockedUntilTheMatchEnds) {
    PopupSystem::LevelConfirm("Level", "", 0, Button("Back"),
                              std::make_shared<CurrencyButtonData>("Play", nullptr, Price::Bets, 10));
    Step();
    // The button belongs to the popup view, which uses it again for each level confirm popup, so
    // this reference stays good throughout the test.
    PopupButtonAd& free = *view->freeBooster;
    ASSERT_TRUE(Shown(&free));
    engine::Settings::Get().Set("network", "lan");
    Step(40); // the button looks at the network twice a second
    ASSERT_TRUE(free.CanInteract());
    // The three boosters are added up because the test does not fix which one the reward goes to;
    // the total must rise by one.
    const int boosters =
        catalogue.boosters[0]->Quantity() + catalogue.boosters[1]->Quantity() + catalogue.boosters[2]->Quantity();

    free.Button()->onClick.Invoke();
    Step();
    EXPECT_EQ(ads.shown, 1) << "one tap, one video, also after a set-up for a new id";
    EXPECT_TRUE(free.AfterGameLock());
    // The table gives level_booster an interval of 0, so without the match lock the button would
    // be free at once. The largest date holds it until the match ends.
    EXPECT_EQ(Stored("level_booster"), TimedButton::MAX_TICKS);
    // The reward message's OK grants the booster and returns to the level confirm popup.
    view->confirmButton->OnClick();
    Step();
    EXPECT_EQ(catalogue.boosters[0]->Quantity() + catalogue.boosters[1]->Quantity() + catalogue.boosters[2]->Quantity(),
              boosters + 1);
    EXPECT_EQ(view->title->text, "Level");

    // Shown again in the same match: still locked.
    PopupSystem::LevelConfirm("Level", "", 0, Button("Back"),
                              std::make_shared<CurrencyButtonData>("Play", nullptr, Price::Bets, 10));
    Step();
    EXPECT_FALSE(free.CanInteract());

    // The end of the match releases every ad button of the view.
    view->doubleReward->id = "double_reward";
    view->doubleReward->AfterGameLock(true);
    // The fail popup marks the end of the match and clears the locks during the call itself, as no
    // frame is stepped before the check.
    PopupSystem::LevelFail("Lost", "", nullptr, Button("Menu"), 0);
    EXPECT_FALSE(view->doubleReward->AfterGameLock());
    PopupSystem::LevelConfirm("Level", "", 0, Button("Back"),
                              std::make_shared<CurrencyButtonData>("Play", nullptr, Price::Bets, 10));
    Step();
    EXPECT_TRUE(free.CanInteract());
}

// A record that is not an ad record still makes the button visible, but its ad data stays null, so
// code that uses ButtonData has to allow for that. A null record hides the button.
TEST_F(PopupTest, PopupAdButtonWithAPlainRecordIsShownButNotConfigured) {
    PopupButtonAd& ad = *view->adButton;
    ad.Setup(Button("plain"));
    EXPECT_TRUE(ad.gameObject().activeSelf());
    EXPECT_EQ(ad.ButtonData(), nullptr);
    ad.Setup(nullptr);
    EXPECT_FALSE(ad.gameObject().activeSelf());
}

TEST_F(PopupTest, PopupAdButtonSetUpForANewIdStillTakesOneVideoPerTap) {
    engine::Settings::Get().Set("network", "lan");
    PopupSystem::Confirm("Ad", "", Button("No"), nullptr);
    view->adButton->Setup(
        std::make_shared<ADButtonData>("free_booster", 30.0f, "Watch", "Thanks", "", "", nullptr, Price::Bets, 10));
    Step();
    PopupButtonAd& ad = *view->adButton;
    // The case under test is a change of id on a button that has already started, so the test
    // stops if it has not.
    ASSERT_TRUE(ad.HasStarted());
    // A new id after the start runs the button's start again.
    ad.Setup(std::make_shared<ADButtonData>("free_chips", 30.0f, "Watch", "Thanks", "", "", nullptr, Price::Bets, 10));
    EXPECT_EQ(ad.Interval(), 30.0f) << "the record's interval wins over the table's";
    Step(1);
    ad.Button()->onClick.Invoke();
    // If the second start added its click handler beside the first, one tap would show two videos.
    EXPECT_EQ(ads.shown, 1);
}
