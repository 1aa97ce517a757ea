/*
 * Tests the opponent draw and the club card's look through static functions, with no scene or
 * harness. The draw is checked by sampling: a seeded generator fills a set, and the set's ends and
 * size are compared with the expected range. Fixed seeds make each run give the same result.
 */
#include "menus/MenuMatchController.h"
#include "engine/math/Random.h"
#include "menus/ClubCard.h"
#include "menus/MenuPreMatchGUI.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct DrawCase {
    // Both ends, low and high, can be drawn themselves.
    int skill, myLevel, aiMax, low, high;
};

class OpponentLevel : public ::testing::TestWithParam<DrawCase> {};

// Over many seeded draws every level of the range comes up and nothing outside it.
TEST_P(OpponentLevel, StaysInItsRangeAndCoversIt) {
    const DrawCase& c = GetParam();
    engine::Random rng(7);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i)
        seen.insert(MenuMatchController::DrawOpponentLevel(rng, c.skill, c.myLevel, c.aiMax));
    EXPECT_EQ(*seen.begin(), c.low);
    EXPECT_EQ(*seen.rbegin(), c.high);
    // With both ends known, the size proves there are no gaps: 7 to 11 must give 5 distinct
    // levels.
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1);
}

// The ranges follow from the level and the skill: skill 3 at level 20 spans -9 to +5, so 11 to 25,
// while skill 1 at level 2 would start at -1 and is raised to 1.
INSTANTIATE_TEST_SUITE_P(Cases, OpponentLevel,
                         ::testing::Values(DrawCase{1, 10, 50, 7, 11},                            // offsets -3 ... +1
                                           DrawCase{3, 20, 50, 11, 25}, DrawCase{1, 2, 50, 1, 3}, // floor of 1
                                           DrawCase{2, 30, 31, 24, 31},                           // the ceiling
                                           DrawCase{1, 5, 0, 1, 1}));                             // no ceiling given: 1

TEST(OpponentLevel, TheSameSeedDrawsTheSameLevels) {
    engine::Random a(99), b(99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(MenuMatchController::DrawOpponentLevel(a, 2, 15, 40),
                  MenuMatchController::DrawOpponentLevel(b, 2, 15, 40));
}

// The scale drops by 0.1 for each 0.42 away from 42, on either side, and stops at 0.63: 43.554 is
// 1.554 away, or 3.7 steps, which gives 1 - 0.37. In the title, a channel of 0.5 is 127.5 of 255
// and rounds up to hex 80.
TEST(ClubCardLook, CarouselScaleAndColouredTitle) {
    struct {
        float x, scale;
    } cases[] = {{42.0f, 1.0f}, {42.42f, 0.9f}, {41.58f, 0.9f}, {43.554f, 0.63f}, {0.0f, 0.63f}};
    for (auto c : cases)
        EXPECT_NEAR(ClubCard::CarouselScale(c.x), c.scale, 1e-4f) << c.x;
    const std::string title = ClubCard::ColoredTitle(engine::Color(1.0f, 0.5f, 0.0f), "Rookie Club 3");
    EXPECT_EQ(title, "[FF8000]Rookie Club 3[-]");
    EXPECT_EQ(MenuPreMatchGUI::RichTitle(title), "<color=#FF8000>Rookie Club 3</color>");
}

} // namespace
