/*
 * Checks timers that lose charges on use and regain them as time passes, and the manager that
 * stores, updates and limits them. Time comes from a FakeClock that the tests move by hand, while
 * stepped frames drive the manager's own update rounds, so the two advance separately. State
 * passes between runs through the harness's preference store: a test writes or saves values,
 * starts another manager and creates the timer again. Saved values have to be in the store before
 * CreateTimer is called, since the timer picks them up there.
 */
#include "foundation/framework/GameTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/framework/GameTimerManager.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using Plimber::Game::GameTimerOptions;

namespace {

constexpr UtcTime kNow = sys_days{2026y / June / 1} + 10h;

struct FakeClock : GameTimerManager::IGameTimerDateTime {
    UtcTime now = kNow;
    // While this is false, timers made with OnlyOnline gain nothing.
    bool online = true;
    bool synced() const override { return online; }
    UtcTime UtcNow() const override { return now; }
};

class Timers : public ::testing::Test {
protected:
    void SetUp() override { StartManager(); }

    // A fresh manager, as at the start of an app run; the preference store carries over.
    void StartManager() {
        // The old manager is destroyed and a frame stepped before another is made, so the two do
        // not overlap. Timers must be fetched again afterwards, as pointers from the old manager
        // no longer belong to the current one.
        if (m_manager) {
            engine::Destroy(&m_manager->gameObject());
            h.StepFrames(1);
        }
        m_manager = engine::GameObject::Create("GameTimerManager")->AddComponent<GameTimerManager>();
        m_manager->SetDateTimeFeeder(m_clock);
    }
    // A stored timer as a previous run left it.
    void Store(const std::string& id, int value, UtcTime stamp) {
        h.prefs().SetInt(id + "_value", value);
        h.prefs().SetString(id + "_lostValueStamp", UtcTimeText::ToIso8601(stamp));
    }
    GameTimer* Lives(int multiplier = 1, GameTimerOptions options = GameTimerOptions::AutoSaveData) {
        // Five charges at most, one back every ten minutes. A state saved under "lives" is taken
        // over; without one the timer starts full.
        m_manager->CreateTimer("lives", 10min, 5, options);
        GameTimer* t = m_manager->GetTimer("lives");
        t->SetIntervalMultiplier(multiplier);
        return t;
    }

    testsupport::Harness h;
    // Shared with the manager, so moving now or online here changes what its timers see at once.
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    GameTimerManager* m_manager = nullptr;
};

TEST_F(Timers, RegainChargesForTheTimeSinceTheStamp) {
    struct Case {
        const char* name;
        int multiplier;
        milliseconds sinceStamp;
        int value;
        milliseconds remaining;
        bool full; // back to full: the stamp moves to now
    };
    // In the first case 25 min hold two whole intervals, so 2 becomes 4 and 5 min of the third are
    // left. With doubled charges, 2 + 2 x 2 = 6 is cut to 5. A stamp in the future counts as no
    // time passed, so the wait is 10 min and not 3 h 10 min.
    const Case cases[] = {
        {"two and a half intervals", 1, 25min, 4, 5min, false},
        {"doubled charges reach the maximum", 2, 25min, 5, 0min, true},
        {"exactly one interval", 1, 10min, 3, 10min, false},
        {"just started", 1, 0min, 2, 10min, false},
        {"stamp in the future", 1, -3h, 2, 10min, false},
        {"long closed", 1, 24h * 365 * 30, 5, 0min, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case saved, which would otherwise be loaded as this case's
        // starting state.
        h.prefs().DeleteAll();
        StartManager();
        Store("lives", 2, kNow - c.sinceStamp);
        GameTimer* t = Lives(c.multiplier);
        t->OnUpdate();
        EXPECT_EQ(t->value(), c.value);
        EXPECT_EQ(t->remainingSpan(), c.remaining);
        // A partial gain leaves the stamp where it was, so the unfinished part of an interval is
        // not lost; it moves when the stock is full.
        EXPECT_EQ(t->lostValueTimeStamp(), c.full ? kNow : kNow - c.sinceStamp);
    }
}

TEST_F(Timers, TheLargestDateFillsTheStockWithoutOverflow) {
    Store("lives", 1, sys_days{0y / January / 1});
    GameTimer* t = Lives();
    m_clock->now = UtcTime::max();
    t->OnUpdate();
    EXPECT_EQ(t->value(), 5);
    // Becoming full moves the stamp to now, but the text form stops at the last millisecond of
    // year 9999, so that a year keeps four digits.
    EXPECT_EQ(h.prefs().GetString("lives_lostValueStamp"), "9999-12-31T23:59:59.999Z");
    // Read back on today's clock that stamp lies in the future: nothing comes back until then.
    m_clock->now = kNow;
    Store("far", 2, UtcTime::max());
    GameTimer* far = m_manager->CreateTimer("far", 10min, 5, GameTimerOptions::None);
    EXPECT_EQ(far->lostValueTimeStamp(), sys_days{10000y / January / 1} - 1ms);
    far->OnUpdate();
    EXPECT_EQ(far->value(), 2);
    EXPECT_EQ(far->remainingSpan(), 10min);
}

TEST_F(Timers, ShowsTheRemainingTimeAsAClock) {
    Store("lives", 2, kNow - 25min);
    GameTimer* t = Lives();
    t->OnUpdate();
    EXPECT_EQ(t->remainingSpanFormated(), "00:05:00");
    // Half of the ten minutes remain, and 4 of 5 charges are there.
    EXPECT_FLOAT_EQ(t->normalizedRemainingSpan(), 0.5f);
    EXPECT_FLOAT_EQ(t->normalizedValue(), 0.8f);
    EXPECT_EQ(t->intervalSeconds(), 600);

    m_manager->CreateTimer("daily", 26h, 1, GameTimerOptions::None);
    GameTimer* daily = m_manager->GetTimer("daily");
    daily->Add(-1);
    m_clock->now += 1h;
    daily->OnUpdate();
    EXPECT_EQ(daily->remainingSpanFormated(), "01:00:00"); // 25 h: whole days are not shown
    // The long form does show days, followed by seven digits for the fraction of a second.
    EXPECT_EQ(GameTimer::SpanText(25h + 1500ms), "1.01:00:01.5000000");
}

TEST_F(Timers, UsingAndRefilling) {
    GameTimer* t = Lives();
    std::vector<int> changes;
    t->onValueChange.Add([&](int d) { changes.push_back(d); });
    ASSERT_EQ(t->value(), 5); // a new timer starts full

    m_clock->now += 1h;
    t->Add(-1); // from full: the clock starts now
    EXPECT_EQ(t->lostValueTimeStamp(), kNow + 1h);
    m_clock->now += 15min;
    t->Add(-2); // not from full: the stamp stays
    // Add(-2) does not first credit the time that has passed: 4 - 2 leaves 2, and the update then
    // adds one charge for the 15 min since the stamp, giving 3.
    t->OnUpdate();
    EXPECT_EQ(t->lostValueTimeStamp(), kNow + 1h);
    EXPECT_EQ(t->value(), 3);

    t->Add(4); // without ForceMax a refill may go above the maximum
    EXPECT_EQ(t->value(), 7);
    // Passing the maximum counts as being full, so the stamp moves to the moment of the refill.
    EXPECT_EQ(t->lostValueTimeStamp(), kNow + 1h + 15min);
    m_clock->now += 5min;
    t->Add(-1); // still full
    EXPECT_EQ(t->value(), 6);
    // An hour later a use from above the maximum takes it below full: the clock starts now, and
    // the hour since the refill gives nothing back.
    m_clock->now += 1h;
    t->Add(-3);
    t->OnUpdate();
    EXPECT_EQ(t->lostValueTimeStamp(), kNow + 2h + 20min);
    EXPECT_EQ(t->value(), 3);
    t->Add(0);
    // Listeners hear the amounts given to Add. The charge regained in OnUpdate is not reported,
    // and neither is Add(0).
    EXPECT_EQ(changes, (std::vector<int>{-1, -2, 4, -1, -3}));

    GameTimer* capped = m_manager->CreateTimer("capped", 10min, 5, GameTimerOptions::ForceMax);
    capped->Add(-3);
    // With ForceMax the sum 2 + 10 is cut to 5.
    capped->Add(10);
    EXPECT_EQ(capped->value(), 5);
    capped->Add(-2);
    capped->Fill();
    EXPECT_EQ(capped->value(), 5);
}

TEST_F(Timers, SavedStateCarriesChargesAcrossRuns) {
    GameTimer* t = Lives(1, GameTimerOptions::AutoSaveData | GameTimerOptions::DynamicInterval);
    t->Add(-3);
    EXPECT_EQ(h.prefs().GetInt("lives_value"), 2);
    EXPECT_EQ(h.prefs().GetString("lives_lostValueStamp"), "2026-06-01T10:00:00.000Z");
    EXPECT_EQ(h.prefs().GetInt("lives_intervalSeconds"), 600000); // milliseconds
    t->SetInterval(5min + 250ms);
    t->RemoveSpan(1500ms);
    EXPECT_EQ(h.prefs().GetInt("lives_intervalSeconds"), 300250);
    // RemoveSpan shortens the wait by moving the stamp back: 10:00:00 less 1.5 s is 09:59:58.5.
    EXPECT_EQ(h.prefs().GetString("lives_lostValueStamp"), "2026-06-01T09:59:58.500Z");

    // The game is closed for 11 minutes; the next run is made with the old interval.
    m_clock->now += 11min;
    StartManager();
    t = Lives(1, GameTimerOptions::AutoSaveData | GameTimerOptions::DynamicInterval);
    EXPECT_EQ(t->intervalMilliseconds(), 300250); // the timer's saved interval wins
    t->OnUpdate();
    EXPECT_EQ(t->value(), 4);
    // Since the stamp 11 min and 1.5 s have passed, 661500 ms. That holds two intervals of 300250
    // ms, so 2 becomes 4, and the third ends in 900750 - 661500 = 239250 ms.
    EXPECT_EQ(t->remainingSpan(), 300250ms * 3 - (11min + 1500ms));

    // Without autosave nothing is written until asked.
    GameTimer* manual = m_manager->CreateTimer("manual", 10min, 3, GameTimerOptions::None);
    manual->Add(-1);
    EXPECT_FALSE(h.prefs().HasKey("manual_value"));
    m_manager->SaveDataAll();
    EXPECT_EQ(h.prefs().GetInt("manual_value"), 2);
    // The interval is stored just for timers made with DynamicInterval, which this one lacks.
    EXPECT_FALSE(h.prefs().HasKey("manual_intervalSeconds"));
}

TEST_F(Timers, RefusesWhatCanNotRegenerate) {
    engine::LogCapture log;
    EXPECT_EQ(m_manager->CreateTimer("zero", 0ms, 5, GameTimerOptions::None), nullptr);
    EXPECT_EQ(m_manager->CreateTimer("negative", -1s, 5, GameTimerOptions::None), nullptr);
    EXPECT_EQ(log.Count("refused: the interval must be"), 2);
    EXPECT_EQ(m_manager->GetTimer("zero"), nullptr);
    // The id stays free for a sound timer.
    EXPECT_NE(m_manager->CreateTimer("zero", 1s, 5, GameTimerOptions::None), nullptr);
    // An id already in use is refused as well, and null comes back instead of the existing timer.
    EXPECT_EQ(m_manager->CreateTimer("zero", 1s, 5, GameTimerOptions::None), nullptr);

    GameTimer loose;
    // A timer that was not set up by a manager ignores Add and stays at 0.
    loose.Add(-1); // never initialised
    EXPECT_EQ(loose.value(), 0);

    h.prefs().SetString("broken_lostValueStamp", "31/12/2025 23:00:00");
    h.prefs().SetInt("broken_value", 1);
    h.prefs().SetInt("broken_intervalSeconds", 0);
    GameTimer* broken = m_manager->CreateTimer("broken", 10min, 5, GameTimerOptions::DynamicInterval);
    // An unreadable stamp is replaced by the current time, and a stored interval of 0 by the one
    // given to CreateTimer, so the timer can still regenerate.
    EXPECT_EQ(broken->lostValueTimeStamp(), kNow);
    EXPECT_EQ(broken->intervalMilliseconds(), 600000);
    EXPECT_TRUE(log.Contains("unreadable stamp")) << log.Text();
    // An interval of 0 is ignored here too, and the old one stays.
    broken->SetInterval(0ms);
    EXPECT_EQ(broken->intervalMilliseconds(), 600000);

    m_clock->now += 1h;
    broken->OnUpdate();
    // One hour holds six intervals of ten minutes, enough to reach the maximum of 5.
    EXPECT_EQ(broken->value(), 5);
}

TEST_F(Timers, AManagerHoldsAtMost255Timers) {
    // The timers are spread over three groups, g0 to g2, each updated every 0.5 s. The limit
    // therefore applies to the manager as a whole and not to one group.
    for (int i = 0; i < 255; ++i)
        ASSERT_NE(m_manager->CreateTimer("g" + std::to_string(i % 3), "t" + std::to_string(i), 1min, 0.5f, 3,
                                         GameTimerOptions::None),
                  nullptr);
    engine::LogCapture log;
    EXPECT_EQ(m_manager->CreateTimer("t255", 1min, 3, GameTimerOptions::None), nullptr);
    EXPECT_TRUE(log.Contains("at most 255 timers"));
    EXPECT_EQ(m_manager->GetTimer("t255"), nullptr);
    // The ones it holds still update.
    GameTimer* last = m_manager->GetTimer("t254");
    last->Add(-2);
    m_clock->now += 2min;
    // At 60 frames a second, 40 frames last about 0.67 s, long enough for a 0.5 s group to have
    // its turn. The two minutes on the clock then bring 1 back to 3.
    h.StepFrames(40);
    EXPECT_EQ(last->value(), 3);
}

TEST_F(Timers, OnlineTimersWaitForTheSyncedClock) {
    Store("lives", 2, kNow - 25min);
    GameTimer* t = Lives(1, GameTimerOptions::OnlyOnline);
    m_clock->online = false;
    t->OnUpdate();
    EXPECT_EQ(t->value(), 2);
    m_clock->online = true;
    t->OnUpdate();
    // The time spent waiting for the clock is not lost: once synced, the whole 25 min count and
    // give two charges.
    EXPECT_EQ(t->value(), 4);
}

TEST_F(Timers, TheManagerUpdatesEachAskedTimerAtItsGroupsPace) {
    Store("lives", 0, kNow);
    m_manager->CreateTimer("lives", 1min, 5, GameTimerOptions::None);
    m_manager->CreateTimer("slow", "rare", 1min, 3.0f, 5, GameTimerOptions::None);
    std::vector<std::string> updated;
    m_manager->onTimerUpdate.Add([&](const std::string& id) { updated.push_back(id); });

    h.StepFrames(120); // 2 s: nothing asked for yet
    EXPECT_TRUE(updated.empty());
    // Looking a timer up, by index or with GetTimer, is what enters it into the manager's update
    // rounds; creating it is not enough.
    GameTimer* lives = (*m_manager)["lives"];
    m_manager->GetTimer("rare");
    m_clock->now += 2min;
    h.StepFrames(60);
    // The clock has moved two minutes, but the groups go by frame time: in this one second the
    // default group comes round once and the 3 s group not yet.
    EXPECT_EQ(updated, std::vector<std::string>{"lives"});
    EXPECT_EQ(lives->value(), 2);
    h.StepFrames(120); // the 3 s group has its turn
    EXPECT_EQ(std::count(updated.begin(), updated.end(), "rare"), 1);

    // Paused game: the groups stand still.
    updated.clear();
    h.engine().time().timeScale = 0.0f;
    // Five seconds' worth of frames would be enough for both groups if the game were not paused.
    h.StepFrames(300);
    EXPECT_TRUE(updated.empty());
    h.engine().time().timeScale = 1.0f;
    m_manager->DisableTimer("lives");
    h.StepFrames(60);
    // Counted by id, because "rare" is still enabled and may be updated in the same second.
    EXPECT_EQ(std::count(updated.begin(), updated.end(), "lives"), 0);

    engine::LogCapture log;
    // The message about an unknown id depends on the debug switch, which is turned off again
    // straight after the lookup.
    Plimber::DebugU::SetEnabled(true);
    EXPECT_EQ(m_manager->GetTimer("nope"), nullptr);
    Plimber::DebugU::SetEnabled(false);
    EXPECT_TRUE(log.Contains("[GameTimerManager] timer[nope] don't exists;"));
}

} // namespace
