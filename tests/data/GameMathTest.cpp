/*
 * Pins the formulas for experience, prizes, ranks, currency exchange and cue values to figures
 * worked out by hand. The integer results sit in one table of named cases that a loop runs
 * through. The other tests cover level limits, comparisons between match results, and inputs too
 * large for the result type.
 */
#include "data/GameMath.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The call is wrapped in a function so that it runs in the loop, where a failure is printed with
// its name.
struct IntCase {
    const char* what;
    std::function<int()> f;
    int expected;
};

// A single multiplier of 1, which leaves the experience as the formula gives it.
const std::array<float, 1> kOne{1.0f};

TEST(GameMathTest, WorkedValues) {
    // The figures fit simple rules with the fraction dropped. TargetExp is half the cube of the
    // level: 27 / 2 gives 13 for level 3. An AI match pays one and a half times the bet, so 101
    // gives 151. LevelUpReward adds 10 for each ten levels begun, and ConvertGold rounds up in
    // steps of 110, which is why 110 gives 1 and 111 gives 2.
    const std::vector<IntCase> cases = {
        {"TargetExp(1)", [] { return int(GameMath::TargetExp(1)); }, 0},
        {"TargetExp(2)", [] { return int(GameMath::TargetExp(2)); }, 4},
        {"TargetExp(3)", [] { return int(GameMath::TargetExp(3)); }, 13},
        {"TargetExp(100)", [] { return int(GameMath::TargetExp(100)); }, 500000},
        {"TargetExp(-5)", [] { return int(GameMath::TargetExp(-5)); }, 0},
        {"MatchPrize(1000, AI)", [] { return GameMath::MatchPrize(1000, true); }, 1500},
        {"MatchPrize(1000, online)", [] { return GameMath::MatchPrize(1000, false); }, 2000},
        {"MatchPrize(101, AI)", [] { return GameMath::MatchPrize(101, true); }, 151},
        {"MatchExp win 5v5", [] { return GameMath::MatchExp(true, 5, 5, 100, 0, kOne); }, 107},
        {"MatchExp loss 5v5", [] { return GameMath::MatchExp(false, 5, 5, 100, 0, kOne); }, 45},
        {"LevelUpReward(1)", [] { return GameMath::LevelUpReward(1); }, 10},
        {"LevelUpReward(10)", [] { return GameMath::LevelUpReward(10); }, 10},
        {"LevelUpReward(11)", [] { return GameMath::LevelUpReward(11); }, 20},
        {"GetRank(0)", [] { return GameMath::GetRank(0); }, 1},
        {"GetRank(19)", [] { return GameMath::GetRank(19); }, 1},
        {"GetRank(20)", [] { return GameMath::GetRank(20); }, 2},
        {"GetRank(200)", [] { return GameMath::GetRank(200); }, 6},
        {"ConvertGold(50)", [] { return GameMath::ConvertGold(50); }, 1},
        {"ConvertGold(110)", [] { return GameMath::ConvertGold(110); }, 1},
        {"ConvertGold(111)", [] { return GameMath::ConvertGold(111); }, 2},
        {"ConvertCash(3)", [] { return GameMath::ConvertCash(3); }, 270},
        {"RechargeCost(hard, 25)", [] { return GameMath::RechargeCost(true, 25); }, 100},
        {"RechargeCost(soft, 255)", [] { return GameMath::RechargeCost(false, 255); }, 25},
        {"MatchExtraOrRecover win", [] { return GameMath::MatchExtraOrRecover(5000, true, true); }, 100},
        {"MatchExtraOrRecover loss online", [] { return GameMath::MatchExtraOrRecover(0, false, false); }, 100},
        // Lower bound first: with lo > hi, below lo gives lo and everything else gives hi.
        {"Clamp(50, 100, 0)", [] { return GameMath::Clamp(50, 100, 0); }, 100},
        {"Clamp(150, 100, 0)", [] { return GameMath::Clamp(150, 100, 0); }, 0},
        {"Clamp(5, 1, 10)", [] { return GameMath::Clamp(5, 1, 10); }, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.f(), c.expected) << c.what;
}

TEST(GameMathTest, CueValuesClampTheirLevel) {
    EXPECT_FLOAT_EQ(GameMath::CuePower(15, 1.0f), GameMath::CuePower(10, 1.0f));
    // 0.063 x 10 + 0.21 = 0.84. Level 15 is held at 10, and -3 at 0, where only the 0.21 is left.
    EXPECT_FLOAT_EQ(GameMath::CuePower(10, 1.0f), 0.84f);
    EXPECT_FLOAT_EQ(GameMath::CuePower(-3, 1.0f), 0.21f);
    // A level between two whole ones isn't rounded: 5.5 gives 0.5565, doubled by the multiplier.
    EXPECT_FLOAT_EQ(GameMath::CuePower(5.5f, 2.0f), (0.063f * 5.5f + 0.21f) * 2.0f);
    EXPECT_FLOAT_EQ(GameMath::CueAim(10, 2.0f), 1.89f); // the multiplier is ignored
    EXPECT_FLOAT_EQ(GameMath::CueAim(-1.0f, 1.0f), 0.36f);
    EXPECT_FLOAT_EQ(GameMath::CueSpin(1, 1.0f), 0.289f);
    EXPECT_FLOAT_EQ(GameMath::CueSpin(10, 1.0f), 1.0f);
    // Both results fit 15 plus 7 per level: 15 + 21 = 36 and 15 + 17.5 = 32.5.
    EXPECT_FLOAT_EQ(GameMath::CueTime(3), 36.0f);
    EXPECT_FLOAT_EQ(GameMath::CueTime(2.5f), 32.5f);
}

TEST(GameMathTest, MatchExpRules) {
    // Beating a stronger player pays more than beating an equal one; a loss pays at least 1.
    EXPECT_GT(GameMath::MatchExp(true, 5, 10, 100, 0, kOne), GameMath::MatchExp(true, 5, 5, 100, 0, kOne));
    // Even with a base of 0 and an opponent 99 levels higher, a loss still pays something.
    EXPECT_GE(GameMath::MatchExp(false, 1, 100, 0, 0, kOne), 1);
    const std::array<float, 1> doubled{2.0f};
    EXPECT_GT(GameMath::MatchExp(true, 5, 5, 100, 0, doubled), GameMath::MatchExp(true, 5, 5, 100, 0, kOne));
    // A big bet raises the multiplier by whole steps of 420000.
    EXPECT_GT(GameMath::MatchExp(true, 5, 5, 100, 420000, kOne), GameMath::MatchExp(true, 5, 5, 100, 419999, kOne));
    // An opponent of level 0 (no maximum level authored) plays as level 1 instead of dividing by zero.
    EXPECT_EQ(GameMath::MatchExp(true, 3, 0, 100, 0, kOne), GameMath::MatchExp(true, 3, 1, 100, 0, kOne));
    // The player's own level 0 counts as 1 as well, not just the opponent's.
    EXPECT_EQ(GameMath::MatchExp(false, 0, 0, 100, 0, kOne), GameMath::MatchExp(false, 1, 1, 100, 0, kOne));
}

TEST(GameMathTest, ExtremeInputsSaturate) {
    // Half the cube of 100000 is 5 x 10^14, far above what 32 bits hold, so the result stays at
    // the maximum instead of wrapping round to a small number.
    EXPECT_EQ(GameMath::TargetExp(100000), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(GameMath::MatchPrize(std::numeric_limits<int>::max(), false), std::numeric_limits<int>::max());
    EXPECT_EQ(GameMath::ConvertCash(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    // C++ leaves the conversion of NaN to an integer undefined, so it needs a fixed answer.
    EXPECT_EQ(GameMath::FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // Halves go to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(GameMath::RoundToInt(2.5f), 2);
    EXPECT_EQ(GameMath::RoundToInt(3.5f), 4);
}

} // namespace
