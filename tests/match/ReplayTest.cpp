/*
 * Starts a finished or running match over and checks what that costs and which opponent comes
 * next. Open builds a table from match details and a reward; a test then calls PlayAgain or
 * SoftReset on the referee and reads the gold in the profile, the holder's fields and the count of
 * level loads. The table borrows the fixture's harness and random source, so it has to be
 * destroyed before them.
 */
#include "MatchTable.h"
#include "data/EconomyFixture.h"

#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "engine/math/Random.h"
#include "foundation/framework/GameValues.h"

#include <gtest/gtest.h>

#include <memory>

using namespace matchtest;

namespace {

class Replay : public economytest::EconomyTest {
protected:
    // Details and reward are filled first because the callback reads them while the table is being
    // built. The load counter is attached afterwards, so it counts replays and not the building of
    // the table.
    void Open(int careerLevel, int cost, int aiMaxLevel = 20) {
        details = MatchDetails(0, 1.0f, cost, 7, GameRule::Standard, 3, "cue_starter", aiMaxLevel);
        reward = MatchReward(10, 150, nullptr, nullptr);
        table = std::make_unique<MatchTable>(h, [&](ServerController& holder) {
            holder.SetMatch(details, reward);
            holder.careerLevel = careerLevel;
        });
        ASSERT_NE(table->referee, nullptr);
        table->menu->OnLoadLevel.Add([this](auto*) { ++loads; });
        table->referee->random = &random;
    }
    // The table was built on the base fixture's harness, so it goes before the base class tears
    // down.
    void TearDown() override {
        table.reset();
        EconomyTest::TearDown();
    }
    MatchDetails details;
    MatchReward reward;
    // A fixed seed repeats the same draws in each run. The referee holds its address, and being
    // declared before table it also outlives it.
    engine::Random random{5};
    int loads = 0;
    std::unique_ptr<MatchTable> table;
};

TEST_F(Replay, PlayingAgainChargesTheStakeUnlessToldNotToAndNeverWithoutTheGold) {
    // With a stake of 200, 300 gold stays 300 after the free replay and drops to 100 after the
    // paid one. The third attempt finds 100 against 200 and is refused.
    Open(-1, 200);
    profile().SetCurrency(Currency::Gold, 300);
    // The counter is compared with its starting value; a free replay raises it as much as a paid
    // one.
    const int played = Plimber::Game::GameValues::GetValue("c_mp");
    EXPECT_TRUE(table->referee->PlayAgain(false));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 300);
    EXPECT_TRUE(table->referee->PlayAgain());
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 100);
    EXPECT_EQ(Plimber::Game::GameValues::GetValue("c_mp"), played + 2);
    EXPECT_EQ(loads, 2);
    // Short of gold: nothing starts and the store prompt asks instead.
    int prompts = 0;
    class Prompt : public RecordingGui {
    public:
        int* count = nullptr;
        void Confirm(const std::string&, const std::string&, const ButtonData&, const ButtonData&) override {
            ++*count;
        }
    } gui;
    gui.count = &prompts;
    InGameGui::SetCurrent(&gui);
    EXPECT_FALSE(table->referee->PlayAgain());
    // The prompt is local to this test, so the table's own interface is made current again before
    // it goes out of scope.
    InGameGui::SetCurrent(&table->gui);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 100);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Plimber::Game::GameValues::GetValue("c_mp"), played + 2);
}

TEST_F(Replay, TheOpponentIsNamedByTheCareerLevelAndDrawnNearThePlayersLevel) {
    struct Case {
        int careerLevel;
        std::string suffix;
    };
    // The suffix is the career level plus one, so level 5 gives " 6", and -1 gives no suffix.
    for (const Case& c : {Case{5, " 6"}, Case{-1, ""}}) {
        Open(c.careerLevel, 0, 12);
        table->menu->AISkill = 3;
        profile().level(10);
        // The opponent's level is drawn at random, so the bounds are checked over 40 replays. The
        // skill is put back to 3 after each, giving the draws the same starting point.
        for (int n = 0; n < 40; ++n) {
            ASSERT_TRUE(table->referee->PlayAgain(false));
            EXPECT_EQ(table->holder->otherName, details.title() + c.suffix);
            EXPECT_GE(table->holder->otherLevel, 1);
            EXPECT_LE(table->holder->otherLevel, 12) << "never above the match's maximum";
            EXPECT_EQ(table->holder->careerLevel, c.careerLevel);
            table->menu->AISkill = 3;
        }
        // Released before the next Open, which would otherwise build the second table while the
        // first still exists.
        table.reset();
    }
}

TEST_F(Replay, TheEditorsReplayKeepsTheOpponentsIconAndChangesTheSettings) {
    Open(2, 500);
    table->menu->aiAvatar = "opponent_7";
    // No gold against a stake of 500: a replay that charged the stake could not start.
    profile().SetCurrency(Currency::Gold, 0);
    ASSERT_TRUE(table->referee->SoftReset(4, 60, 12, GameRule::Simple, nullptr));
    EXPECT_EQ(table->menu->aiAvatar, "opponent_7");
    EXPECT_EQ(table->holder->maxShots, 4);
    EXPECT_EQ(table->holder->PointsTarget, 12);
    EXPECT_EQ(table->holder->rule, GameRule::Simple);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 0) << "the editor's replay is free";
    ASSERT_TRUE(table->referee->PlayAgain(false));
    EXPECT_EQ(table->menu->aiAvatar, "") << "playing again loses the icon";
}

} // namespace
