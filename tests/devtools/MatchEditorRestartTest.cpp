/*
 * Drives MatchEditor against a live match table and reads from the table's holder what a restart
 * changed. The fixture builds the table from a match record and a reward, then gives the editor
 * the table's referee and a callback for the rule in play. ReloadScene turns the typed fields into
 * a new match, or returns false and leaves the running one as it was. The last test goes through
 * the player profile instead.
 */
#include "data/CueData.h"
#include "data/EconomyFixture.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "data/Profile.h"
#include "devtools/CuePhysicsDebug.h"
#include "devtools/MatchEditor.h"
#include "match/MatchTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Korvane::GameEditor::MatchEditor;
using matchtest::MatchTable;

class MatchEditorRestart : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        details = MatchDetails(0, 1.0f, 0, 7, GameRule::Standard, 3, "cue_starter", 20);
        reward = MatchReward(10, 150, nullptr, nullptr);
        // The callback reads details and reward by reference, so both are filled in before the
        // table is built.
        table = std::make_unique<MatchTable>(h, [&](ServerController& holder) { holder.SetMatch(details, reward); });
        ASSERT_NE(table->referee, nullptr);
        editor.gameManager = table->referee;
        // Looks the rule up at call time, so it follows a restart instead of keeping the rule from
        // SetUp.
        editor.matchRule = [this] { return table->holder->gameRule(); };
    }
    void TearDown() override {
        // The table was built on the base fixture's h, so it goes before the base is torn down.
        table.reset();
        EconomyTest::TearDown();
    }
    MatchDetails details;
    MatchReward reward;
    std::unique_ptr<MatchTable> table;
    MatchEditor editor;
};

TEST_F(MatchEditorRestart, RestartsTheMatchWithTheTypedValues) {
    struct Case {
        const char *shots, *time, *points;
        int rule;
        int32_t s, t, p;
    } cases[] = {{"4", "60", "12", 2, 4, 60, 12}, {"", "", "", 1, 0, 0, 0}};
    // Both cases run on one table: the empty fields of the second count as 0 and must replace the
    // 4, 60 and 12 left by the first.
    for (const Case& c : cases) {
        editor.maxShots = c.shots;
        editor.timeLimit = c.time;
        editor.pointTarget = c.points;
        editor.ruleChoice = c.rule;
        ASSERT_TRUE(editor.ReloadScene()) << c.shots;
        EXPECT_EQ(table->holder->maxShots, c.s);
        EXPECT_EQ(table->holder->timeLimit, c.t);
        EXPECT_EQ(table->holder->PointsTarget, c.p);
        EXPECT_EQ(table->holder->rule, static_cast<GameRule>(c.rule));
    }
}

TEST_F(MatchEditorRestart, AFieldThatIsNoNumberRestartsNothing) {
    editor.maxShots = "4";
    editor.ruleChoice = 2;
    ASSERT_TRUE(editor.ReloadScene());
    // One unreadable field stops the whole restart: the changed rule choice is not applied either,
    // and the match keeps 4 shots and rule 2.
    editor.maxShots = "lots";
    editor.ruleChoice = 0;
    EXPECT_FALSE(editor.ReloadScene());
    EXPECT_EQ(table->holder->maxShots, 4);
    EXPECT_EQ(table->holder->rule, GameRule::Simple);
}

TEST_F(MatchEditorRestart, WithoutARuleListTheRecordKeepsTheTablesRule) {
    editor.ruleChoice = 3;
    ASSERT_TRUE(editor.ReloadScene());
    ASSERT_EQ(table->holder->gameRule(), GameRule::NoGuideLine);
    // Without the list the rule comes from the matchRule callback, so choice 0 is ignored and the
    // record gets 3.
    editor.hasRuleList = false;
    editor.ruleChoice = 0;
    const auto d = editor.ToData();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->gameRule, 3);
}

// The cue panel's cue is the profile's.
TEST_F(MatchEditorRestart, TheCuePanelReadsAndEquipsTheProfilesCue) {
    using Korvane::Debuggers::Physics::CuePhysicsDebug;
    ASSERT_TRUE(player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false));
    CuePhysicsDebug::CurrentCue(Cue("cue_oak"));
    ASSERT_NE(CuePhysicsDebug::CurrentCue(), nullptr);
    EXPECT_EQ(CuePhysicsDebug::CurrentCue()->ID, "cue_oak");
    EXPECT_EQ(profile().equipedCue()->ID, "cue_oak");
}

} // namespace
