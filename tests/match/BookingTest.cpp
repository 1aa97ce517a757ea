/*
 * Plays matches to their end on a MatchTable with real strokes and compares gold, experience and
 * the GameValues counters with what they were before. The winning case asks for the end again and
 * then restarts, so one booking must hold both in memory and after the reload. The losing case
 * checks that the same values stay put.
 */
#include "../data/EconomyFixture.h"
#include "MatchTable.h"

#include "foundation/framework/GameValues.h"

#include <gtest/gtest.h>

using namespace matchtest;
using Plimber::Game::GameValues;

namespace {

class Booking : public economytest::EconomyTest {};

// The player's legal black on the last ball of a closed table, with everything else down.
void WinOnTheBlack(MatchTable& t) {
    // The earlier strokes are not played, so the state they would have left is set by hand before
    // the black is struck.
    t.referee->isFirstShot = false;
    t.Lay(Vec3(0.0f, R, 2.0f), {{8, Vec3(0.0f, R, 6.2f)}, {9, Vec3(5.0f, R, 0.0f)}});
    t.MarkPotted({1, 2, 3, 4, 5, 6, 7});
    t.CloseTableAs(BallType::Solid);
    t.referee->RemainedBlackBall = t.referee->AfterRemainedBlackBall = true;
    ASSERT_TRUE(t.Shoot(Vec3(0.0f, R, 6.2f), 0.35f));
}

} // namespace

TEST_F(Booking, AWonMatchBooksGoldExperienceAndCountersOnceAndTheSavedProfileKeepsThem) {
    const int gold = profile().GetCurrency(Currency::Gold);
    const uint32_t exp = profile().exp();
    const int won = GameValues::GetValue("c_mv");
    {
        MatchTable t(h, [](ServerController& holder) {
            holder.hasDetails = true;
            holder.careerLevel = 3;
            holder.goldReward = 150;
            holder.matchXP = 40;
        });
        int ends = 0;
        t.referee->onGameEnd.Add([&](bool) { ++ends; });
        WinOnTheBlack(t);
        // An ASSERT that fails inside WinOnTheBlack only returns from that helper, so this one
        // stops the test when the match did not end.
        ASSERT_TRUE(t.holder->menuButtonsIsActive);
        EXPECT_TRUE(t.referee->IsWinner);
        EXPECT_TRUE(t.referee->IsGameFinished);
        // Later requests and a second booking from a results screen change nothing.
        t.referee->ActivateMenuButtons(true, false);
        t.referee->GameFinished(true, 0, false, 40);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(t.gui.postMatches, 1);
        EXPECT_EQ(profile().GetCurrency(Currency::Gold), gold + 150);
        EXPECT_EQ(profile().exp(), exp + 40);
        EXPECT_EQ(GameValues::GetValue("c_mv"), won + 1);
        // Compared with a plain 1 and not with a snapshot, so it relies on the counter's value at
        // the start of the test.
        EXPECT_EQ(GameValues::GetValue("c_ws"), 1);
        EXPECT_EQ(profile().careerLevelsComplete(), 3);
        EXPECT_FALSE(t.holder->IsMyQueue);
    }
    // The inner scope has destroyed the match table by now, so no match is alive across the
    // restart.
    Restart();
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), gold + 150);
    EXPECT_EQ(profile().exp(), exp + 40);
    EXPECT_EQ(GameValues::GetValue("c_mv"), won + 1);
    EXPECT_EQ(GameValues::GetValue("c_ws"), 1);
    EXPECT_EQ(profile().careerLevelsComplete(), 3);
}

TEST_F(Booking, ALostMatchBooksNothing) {
    const int gold = profile().GetCurrency(Currency::Gold);
    const uint32_t exp = profile().exp();
    // Starting from 4 makes both a raise and a reset to zero visible at the end.
    GameValues::SetValue("c_ws", 4);
    MatchTable t(h, [](ServerController& holder) {
        holder.hasDetails = true;
        holder.goldReward = 150;
        holder.matchXP = 40;
    });
    t.referee->isFirstShot = false;
    // Ball 3 lies far off the line x = 0, so the cue ball runs from z 5.5 towards 7.8 without
    // touching it.
    t.Lay(Vec3(0.0f, R, 5.5f), {{3, Vec3(5.0f, R, 0.0f)}});
    ASSERT_TRUE(t.Shoot(Vec3(0.0f, R, 7.8f), 0.3f)); // a scratch: lost
    EXPECT_FALSE(t.referee->IsWinner);
    EXPECT_FALSE(t.referee->IsGameFinished);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), gold);
    EXPECT_EQ(profile().exp(), exp);
    EXPECT_EQ(GameValues::GetValue("c_ws"), 4);
}
