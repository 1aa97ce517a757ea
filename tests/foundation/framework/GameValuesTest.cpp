/*
 * Checks named counters, the properties that compare a counter with a target, and the achievements
 * built on those properties. All three are reached through static calls, so definitions would leak
 * from one test into the next without the clearing in the fixture. Data runs one way: a test
 * changes a counter, a property reads it, and an achievement completes once its properties hold.
 * The last test also takes the state out as records, resets it and puts it back.
 */
#include "foundation/framework/GameValues.h"
#include "engine/core/Log.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/GameAchievements.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Plimber;
using namespace Plimber::Game;

namespace {
// Clears both tables before and after each test, so a test may define the same ids as another and
// leaves nothing behind for other suites.
class GameValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameValues::ClearForTests();
        GameAchievements::ClearForTests();
    }
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F(GameValuesTest, CountersStartAtZeroAndResetToTheirInitialValue) {
    GameValues::DefineCounter("c_a", 5, 1);
    GameValues::DefineCounter("c_b", 7, 2);
    EXPECT_EQ(GameValues::GetValue("c_a"), 0);
    engine::LogCapture log;
    // A second definition of a known id changes nothing: the reset to group 1 further down still
    // gives 5, not 9.
    GameValues::DefineCounter("c_a", 9, 3);
    EXPECT_FALSE(log.Contains("Unecessary DefineCounter")); // only while the debug log is on
    DebugU::SetEnabled(true);
    GameValues::DefineCounter("c_a", 9, 3);
    DebugU::SetEnabled(false);
    EXPECT_TRUE(log.Contains("Unecessary DefineCounter called: Counter[c_a] is already defines"));
    // The second argument of DefineCounter is the value a reset loads, the third its group.
    // Resetting group 1 therefore moves c_a to 5 and leaves c_b, of group 2, at 0.
    GameValues::ResetValues(uint16_t{1});
    EXPECT_EQ(GameValues::GetValue("c_a"), 5);
    EXPECT_EQ(GameValues::GetValue("c_b"), 0);
    // Group 0 reaches c_b although that counter was defined in group 2, so 0 is not matched as an
    // ordinary group.
    GameValues::ResetValues(uint16_t{0});
    EXPECT_EQ(GameValues::GetValue("c_b"), 7);
    EXPECT_EQ(GameValues::ToString(), "properties:[counter(c_a) [v:5g:1], counter(c_b) [v:7g:2]]");
}

TEST_F(GameValuesTest, AddValueStopsAtTheFirstUnknownIdAndSaturates) {
    GameValues::DefineCounter("c_a", 0, 0);
    GameValues::DefineCounter("c_b", 0, 0);
    try {
        // The ids are handled in order with no rollback: c_a has its 2 before c_x throws, and c_b
        // is not reached.
        GameValues::AddValue(2, {"c_a", "c_x", "c_b"});
        FAIL();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "GValues key[c_x] was not found;");
    }
    EXPECT_EQ(GameValues::GetValue("c_a"), 2);
    EXPECT_EQ(GameValues::GetValue("c_b"), 0);
    // One below the limit, so adding 10 would overflow a signed 32-bit value; the sum must stop at
    // the maximum.
    GameValues::SetValue("c_a", std::numeric_limits<int32_t>::max() - 1);
    GameValues::AddValue(10, {"c_a"});
    EXPECT_EQ(GameValues::GetValue("c_a"), std::numeric_limits<int32_t>::max());
    EXPECT_THROW(GameValues::GetValue("nope"), KeyNotFoundError);
}

TEST_F(GameValuesTest, PropertiesCompareAndReportProgress) {
    GameValues::DefineProperty("p_100", "c_w", 0, GVOperationType::GreaterOrEqual, 100, 0);
    GameValues::DefineProperty("p_zero", "c_w", 0, GVOperationType::GreaterThan, 0, 0);
    const auto& p = GameValues::GetPropertie("p_100");
    const auto& z = GameValues::GetPropertie("p_zero");
    struct Case {
        int32_t c;
        bool holds;
        float progress, zeroProgress;
    };
    // Progress is the counter over the target, capped at 1: 99 / 100 gives 0.99 and 150 / 100
    // gives 1. A target of 0 can't be divided by, so there any positive counter counts as 1 and 0
    // as 0. Going from 100 down to 50 also shows that a property doesn't stay achieved.
    for (const Case& k : {Case{99, false, 0.99f, 1.0f}, Case{100, true, 1.0f, 1.0f}, Case{50, false, 0.5f, 1.0f},
                          Case{150, true, 1.0f, 1.0f}, Case{0, false, 0.0f, 0.0f}}) {
        GameValues::SetValue("c_w", k.c);
        EXPECT_EQ(p.achieved(), k.holds) << k.c;
        EXPECT_FLOAT_EQ(p.progress(), k.progress) << k.c;
        EXPECT_FLOAT_EQ(z.progress(), k.zeroProgress) << k.c;
    }
}

TEST_F(GameValuesTest, AchievementsReportOnceAndRoundTrip) {
    GameValues::DefineProperty("p_w3", "c_w", 0, GVOperationType::GreaterOrEqual, 3, 0);
    GameAchievements::DefineAchievement("a_1", "Winner", "win 3", 1, {"p_w3"});
    // With no properties to wait for, this one is complete at the first check.
    GameAchievements::DefineAchievement("a_2", "gs-id", "Always", "", 2, {});
    // The unknown property makes the definition fail as a whole: a_3 is absent from the text
    // compared below.
    EXPECT_THROW(GameAchievements::DefineAchievement("a_3", "x", "", 1, {"p_missing"}), KeyNotFoundError);
    auto first = GameAchievements::CheckCompleteAchievements();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->id(), "a_2");
    GameValues::SetValue("c_w", 3);
    int heard = 0;
    GameAchievements::CheckCompleteAchievements(1, [&](GAAchievement& a) {
        EXPECT_EQ(a.id(), "a_1");
        ++heard;
    });
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(GameAchievements::CheckCompleteAchievements().empty());
    EXPECT_EQ(GameAchievements::ToString(),
              "achievements:[(Winner[id:a_1  a:True p:100.00%])(Always[id:a_2 gs-id a:True p:100.00%])]");

    // Both snapshots must be taken before the resets, since they are the only copy of the state to
    // restore.
    const auto values = GameValues::GetData();
    const auto states = GameAchievements::GetData();
    GameAchievements::ResetAchievements();
    GameValues::ResetAllValues();
    EXPECT_EQ(GameAchievements::CheckCompleteAchievements().size(), 1u); // only a_2 holds again
    GameAchievements::ResetAchievements();
    GameValues::SetData(&values);
    GameAchievements::SetData(&states);
    EXPECT_EQ(GameValues::GetValue("c_w"), 3);
    EXPECT_TRUE(GameAchievements::GetAchievements()[0]->achieved());

    // Records of ids no longer defined are skipped; "a" other than 1 is not achieved.
    engine::LogCapture log;
    // A counter of 8 satisfies p_w3, yet a_1 must read as not achieved: the flag comes from the
    // saved record and isn't worked out again from the counters.
    std::vector<GameValues::GVValueData> oldValues = {{"c_gone", 4}, {"c_w", 8}};
    std::vector<GameAchievements::GAAchievementData> oldStates = {{"a_gone", 1}, {"a_1", 2}};
    GameValues::SetData(&oldValues);
    GameAchievements::SetData(&oldStates);
    EXPECT_EQ(GameValues::GetValue("c_w"), 8);
    EXPECT_FALSE(GameAchievements::GetAchievements()[0]->achieved());
    EXPECT_TRUE(log.Contains("saved counter 'c_gone' is no longer defined"));
    EXPECT_TRUE(log.Contains("saved achievement 'a_gone' is no longer defined"));
    // A null pointer must be tolerated; the call itself is the whole check.
    GameValues::SetData(nullptr);
}
