/*
 * Checks how a match's details are filled from its row of the levels table, how they are copied
 * for a replay and how levels written as table text read back. Init takes the casino, which sets
 * the stake, and the key of the row, whose cells replace the authored values one by one. Missing
 * cells leave those values alone, and malformed pocket cells are refused with a log line. The last
 * test loads the shipped catalogue to check opponents' names.
 */
#include "data/MatchDetails.h"
#include "CatalogueTestTables.h"
#include "data/CasinoData.h"
#include "data/CatalogueLoader.h"
#include "data/MatchCardData.h"
#include "data/GameDataBase.h"
#include "data/LevelsTableText.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

class MatchDetailsTest : public cataloguetest::TablesTest {
protected:
    // One "levels" row "1" holding the given text cells (and nothing else).
    void Row(const std::vector<std::pair<std::string, std::string>>& cells, const std::string& kind = "StringType") {
        // Builds the three lines an import needs: column names, column types and the row. A rule
        // cell of Solo gives DB_FIELD_NAMES,rule then DB_FIELD_TYPES,StringType then 1,"Solo". The
        // quotes keep a value with commas in one cell, but a value must not hold quotes itself.
        std::string names = "DB_FIELD_NAMES", kinds = "DB_FIELD_TYPES", values = "1";
        for (const auto& [column, value] : cells) {
            names += "," + column;
            kinds += "," + kind;
            values += ",\"" + value + "\"";
        }
        Import("levels", names + "\n" + kinds + "\n" + values + "\n");
    }

    // Reward 38, stake 25, experience 30 and levels 0 to 10. The stake is the part the matches
    // below take over.
    std::shared_ptr<CasinoData> casino = std::make_shared<CasinoData>("c", "", "", "", "", 38, 25, 30, 0, 10);
};

TEST_F(MatchDetailsTest, RuleNamesReadBackExactlyAndAnythingElseIsSolo) {
    const std::vector<std::pair<std::string, GameRule>> cases = {
        {"Solo", GameRule::Solo},         {"Simple", GameRule::Simple},
        {"Standard", GameRule::Standard}, {"NoGuideLine", GameRule::NoGuideLine},
        {"standard", GameRule::Solo},     {"Standard ", GameRule::Solo},
        {"Eight", GameRule::Solo}};
    for (const auto& [name, rule] : cases) {
        SCOPED_TRACE(name);
        // Without this the row of the previous case would still be in the store.
        store.Clear();
        Row({{"rule", name}});
        MatchDetails d;
        // Starting from a rule other than Solo shows that an unknown name really sets Solo and
        // does not just leave the rule as it was.
        d.rule(GameRule::Simple);
        d.Init(casino, "1");
        EXPECT_EQ(d.rule(), rule);
    }
    for (GameRule rule : {GameRule::Standard, GameRule::Solo, GameRule::Simple, GameRule::NoGuideLine})
        EXPECT_EQ(MatchDetails::RuleFromName(MatchDetails::RuleName(rule)), rule);
}

TEST_F(MatchDetailsTest, MissingCellsKeepTheAuthoredValues) {
    Row({});
    // The authored stake of 70 is there to be overwritten by the casino's 25; the other values
    // have to survive a row without cells.
    MatchDetails d(2, 1.5f, 70, 5, GameRule::Simple, 2, "cue_x", 9);
    d.maxShots(4);
    d.Init(casino, "1");
    EXPECT_EQ(d.rule(), GameRule::Simple);
    EXPECT_EQ(d.table(), 2);
    EXPECT_EQ(d.maxShots(), 4);
    EXPECT_EQ(d.CueID(), "cue_x");
    EXPECT_EQ(d.aiMaxLevel(), 9);
    EXPECT_EQ(d.Cost(), 25); // the casino's stake always
    EXPECT_EQ(d.Casino(), casino);
    // Without a tutorial_step or next_level cell the formation has -1 and true.
    EXPECT_EQ(d.ballsFormation().setTutorialStepIfGretter, -1);
    EXPECT_TRUE(d.ballsFormation().goToNextLevel);
}

TEST_F(MatchDetailsTest, PocketCellsGiveBlockedPocketsAndPointsByPosition) {
    Row({{"blocked_holes", "2|5"}, {"points_per_hole", "10|20|30|40|50|60"}});
    MatchDetails d;
    d.Init(casino, "1");
    EXPECT_EQ(d.holeType(), HolesTypes::Blocked);
    EXPECT_EQ(d.blockedHoles(), (std::vector<int32_t>{2, 5}));
    ASSERT_EQ(d.PointsPerHole().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // Pockets are numbered from 1 while the list starts at 0, so position 0 holds pocket 1
        // with 10 points.
        EXPECT_EQ(d.PointsPerHole()[static_cast<size_t>(i)].ID(), i + 1);
        EXPECT_EQ(d.PointsPerHole()[static_cast<size_t>(i)].Points(), (i + 1) * 10);
    }
}

TEST_F(MatchDetailsTest, MalformedPocketCellsAreSkippedWithALogLine) {
    // One bad entry refuses the whole cell: "1|x" does not block pocket 1. The others are pockets
    // outside 1 to 6, empty entries, seven entries for six pockets, a decimal and a leading plus
    // sign.
    for (const char* bad : {"1|x", "0|3", "7", "2|", "|", "1|2|3|4|5|6|1", "3.5", "+2"}) {
        SCOPED_TRACE(bad);
        store.Clear();
        Row({{"blocked_holes", bad}, {"points_per_hole", bad}});
        MatchDetails d;
        // An authored list shows that a refused points cell keeps what was there, where an emptied
        // list would look like a missing one.
        d.PointsPerHole({{1, 5}});
        engine::LogCapture log;
        d.Init(casino, "1");
        EXPECT_EQ(d.holeType(), HolesTypes::None);
        EXPECT_TRUE(d.blockedHoles().empty());
        // 0, 3 and 7 are no good as a list of pockets but are valid numbers of points, so for
        // these two the authored list need not survive.
        if (std::string(bad) != "0|3" && std::string(bad) != "7") {
            ASSERT_EQ(d.PointsPerHole().size(), 1u);
            EXPECT_EQ(d.PointsPerHole()[0].Points(), 5);
        }
        EXPECT_TRUE(log.Contains("[MatchDetails] Level 1: blocked_holes"));
    }
}

TEST_F(MatchDetailsTest, NumbersAndHintsOfTheRow) {
    // Numbers and flags have typed columns here, unlike the text cells that Row makes. The
    // formation is quoted because its coordinates contain commas.
    Import("levels", "DB_FIELD_NAMES,table,shots,points,ai_level,ai_cue,ai_max_level,tutorial_step,next_level,"
                     "cue_id,formation\n"
                     "DB_FIELD_TYPES,IntType,IntType,IntType,IntType,IntType,IntType,IntType,BoolType,StringType,"
                     "StringType\n"
                     "1,2,10,60,3,4,0,2,false,cue_maple,\"Ball (0)|1,0.5,0|1|0\"\n");
    MatchDetails d;
    EXPECT_FALSE(d.HasAIDetails());
    d.Init(casino, "1");
    EXPECT_EQ(d.table(), 2);
    EXPECT_EQ(d.maxShots(), 10);
    EXPECT_EQ(d.PointsTarget(), 60);
    EXPECT_EQ(d.aiLevel(), 3);
    EXPECT_EQ(d.AICue(), 4);
    EXPECT_EQ(d.CueID(), "cue_maple");
    // An opponent shown at level 0 would divide the match experience by zero.
    EXPECT_EQ(d.aiMaxLevel(), 1);
    EXPECT_EQ(d.ballsFormation().setTutorialStepIfGretter, 2);
    EXPECT_FALSE(d.ballsFormation().goToNextLevel);
    // The text is kept exactly as written in the cell, separators included.
    EXPECT_EQ(d.Formation(), "Ball (0)|1,0.5,0|1|0");
}

TEST_F(MatchDetailsTest, ReplayCopySharesThePointsAndDropsTheRest) {
    MatchDetails d(1, 1.2f, 300, 7, GameRule::Simple, 2, "cue_a", 6);
    d.id(9);
    d.holeType(HolesTypes::Blocked);
    d.blockedHoles({1, 2});
    d.PointsPerHole({{1, 10}, {2, 20}});
    d.Formation("text");
    d.Casino(casino);
    d.aiBot(true);
    BallsFormation formation;
    formation.templateName = "Replay";
    // After the source come the shot limit, the time limit and the points target, then the
    // formation and the rule. These replace the source's own values, while table, stake, casino,
    // cue and opponent settings carry over.
    const MatchDetails copy(d, 5, 60, 40, formation, GameRule::Solo);
    EXPECT_EQ(copy.PointsPerHoleList(), d.PointsPerHoleList());
    // Blocked pockets, pocket type, id and formation text do not follow the source but come out as
    // in new details.
    EXPECT_TRUE(copy.blockedHoles().empty());
    EXPECT_EQ(copy.holeType(), HolesTypes::None);
    EXPECT_EQ(copy.id(), 0);
    EXPECT_EQ(copy.Formation(), "");
    EXPECT_EQ(copy.table(), 1);
    EXPECT_FLOAT_EQ(copy.tableStatusMultiplier(), 1.2f);
    EXPECT_EQ(copy.Cost(), 300);
    EXPECT_EQ(copy.Casino(), casino);
    EXPECT_EQ(copy.maxShots(), 5);
    EXPECT_EQ(copy.timeLimit(), 60);
    EXPECT_EQ(copy.PointsTarget(), 40);
    EXPECT_EQ(copy.rule(), GameRule::Solo);
    EXPECT_EQ(copy.ballsFormation().templateName, "Replay");
    EXPECT_EQ(copy.CueID(), "cue_a");
    EXPECT_EQ(copy.aiMaxLevel(), 6);
    EXPECT_TRUE(copy.aiBot());
    EXPECT_EQ(copy.ballsInPlay(), 16);
    EXPECT_EQ(MatchDetails().ballsInPlay(), 16);
    EXPECT_EQ(d.unlocalizedTitle(), "CLUB_");
}

TEST_F(MatchDetailsTest, WrittenLevelsReadBackAsTheSameMatches) {
    std::vector<std::shared_ptr<MatchCardData>> cards;
    // Makes a card for one level. Pocket settings are added only when asked for, so the written
    // table also has levels without them and the reader must not invent any.
    auto add = [&](GameRule rule, std::vector<int32_t> blocked, int points) {
        MatchDetails d(1, 1.0f, 0, 7, rule, 2, "cue_b", 4);
        d.maxShots(8);
        d.PointsTarget(points);
        if (!blocked.empty()) {
            d.holeType(HolesTypes::Blocked);
            d.blockedHoles(std::move(blocked));
        }
        if (points > 0) d.PointsPerHole({{1, 10}, {2, 20}, {3, 10}, {4, 10}, {5, 20}, {6, 10}});
        d.Formation("Ball (0)|-22.286,0.5,0|1|0#Ball (1)|0,0.5,0|1|0");
        cards.push_back(std::make_shared<MatchCardData>("", MatchCardData::MatchCardDetails(), d, MatchReward()));
    };
    // Each of the four rules once, with blocked pockets on two levels and a points target on one.
    add(GameRule::Standard, {}, 0);
    add(GameRule::Solo, {2, 5}, 0);
    add(GameRule::Simple, {}, 40);
    add(GameRule::NoGuideLine, {1}, 0);
    Import("levels", LevelsTableText::Header() + LevelsTableText::MakeLevelsCSV(cards));
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        const MatchDetails& written = cards[i]->details();
        MatchDetails read;
        // Rows are keyed from 1 in the order of the cards, so card 0 is read back from row "1".
        read.Init(casino, std::to_string(i + 1));
        EXPECT_EQ(read.rule(), written.rule());
        EXPECT_EQ(read.table(), written.table());
        EXPECT_EQ(read.maxShots(), written.maxShots());
        EXPECT_EQ(read.PointsTarget(), written.PointsTarget());
        EXPECT_EQ(read.holeType(), written.holeType());
        EXPECT_EQ(read.blockedHoles(), written.blockedHoles());
        EXPECT_EQ(read.PointsPerHole(), written.PointsPerHole());
        EXPECT_EQ(read.Formation(), written.Formation());
        // For a Solo level the cue and opponent values are not compared, so nothing is promised
        // about them after a round trip.
        if (written.rule() != GameRule::Solo) {
            EXPECT_EQ(read.CueID(), written.CueID());
            EXPECT_EQ(read.aiLevel(), written.aiLevel());
            EXPECT_EQ(read.AICue(), written.AICue());
            EXPECT_EQ(read.aiMaxLevel(), written.aiMaxLevel());
        }
    }
}

} // namespace

// The opponent's name a match shows: a club's title with the level, a career card's computer player.
TEST(MatchOpponentName, AClubIsItsTitleAndACareerCardItsComputerPlayer) {
    testsupport::Harness h;
    const GameDataBase shipped =
        CatalogueLoader::LoadFile(engine::ApplicationInfo::Get().assetsPath + "/" + GameDataBase::ASSET_PATH);
    // These must stop the test, since front() on an empty list is undefined.
    ASSERT_FALSE(shipped.SinglePlayerMatchData().empty());
    ASSERT_FALSE(shipped.CarreerMatchData().empty());
    const MatchDetails& club = shipped.SinglePlayerMatchData().front()->details();
    // A level of -1 leaves the number off, and 3 adds a space and the number to the club's title.
    // The career card below ignores the level altogether.
    EXPECT_EQ(club.opponentName(-1), club.title());
    EXPECT_EQ(club.opponentName(3), club.title() + " 3");
    const MatchDetails& career = shipped.CarreerMatchData().front()->details();
    ASSERT_FALSE(career.aiName().empty());
    for (int level : {-1, 1, 2})
        EXPECT_EQ(career.opponentName(level), career.aiName()) << "not \"" << career.title() << "\" and a number";
}
