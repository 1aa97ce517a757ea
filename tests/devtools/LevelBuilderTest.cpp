/*
 * Checks the level builder from seed to export. BuildLevel turns a seed and the chosen options
 * into a list of placed templates, Apply writes that result into the match card of a level number,
 * and LevelToText turns the cards into CSV rows. The tests fix the seed and narrow the options, so
 * that counts, shots and points can be compared exactly. The export tests swap the global locale,
 * because numbers must keep their decimal points whatever the user's language.
 */
#include "devtools/LevelBuilder.h"
#include "data/MatchCardData.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <locale>
#include <set>
#include <sstream>

namespace {

using namespace Korvane::Rackline::LevelBuilder;

// Makes a separate card for each level; repeating one pointer would make a write to one level show
// up in all of them.
std::vector<std::shared_ptr<MatchCardData>> Cards(int count) {
    std::vector<std::shared_ptr<MatchCardData>> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(std::make_shared<MatchCardData>());
    return cards;
}

// Splits a CSV line at commas outside quotes. The quotes stay in the field, so a,"b,c" gives a and
// "b,c" with its quotes. Starting with one empty field makes an empty line count as one field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Counts the placed entries whose template differs from the given one; obstacles would count as
// well, so it suits levels built without them.
int CountBalls(const LevelBuilder& b, const std::string& except) {
    int n = 0;
    for (const auto& e : b.level)
        n += e.templateName != except;
    return n;
}

TEST(LevelBuilderBuild, WithoutASeedNothingIsBuilt) {
    engine::LogCapture log;
    LevelBuilder b;
    EXPECT_FALSE(b.BuildLevel());
    EXPECT_TRUE(log.Contains("Insert or generate a seed."));
    EXPECT_TRUE(b.level.empty());
}

TEST(LevelBuilderBuild, OneSeedMakesTheSameLevelTwice) {
    for (SplinesType type :
         {SplinesType::None, SplinesType::Simple, SplinesType::SymmetricVertical, SplinesType::SymmetricHorizontal}) {
        // A new builder for each call, with the random options switched on, so a choice that
        // ignored the seed or state kept from an earlier build would break the match.
        const auto build = [type](int32_t seed) {
            auto b = std::make_unique<LevelBuilder>();
            b->splinesType = type;
            b->randomRule = true;
            b->randomizeWhitePosition = true;
            b->obstaclesChance = 9;
            b->obstacles = {{"Obstacle Block", {}}};
            b->cueIds = {"cue_a", "cue_b", "cue_c"};
            b->seed = seed;
            EXPECT_TRUE(b->BuildLevel());
            return b;
        };
        const auto first = build(4242), again = build(4242), other = build(7);
        EXPECT_EQ(again->FormationText(), first->FormationText()) << int(type);
        EXPECT_EQ(again->gameRule, first->gameRule);
        EXPECT_EQ(again->CueID, first->CueID);
        EXPECT_EQ(again->levelName, first->levelName);
        // A second seed has to change the layout, or a builder that ignored its seed would pass.
        EXPECT_NE(other->FormationText(), first->FormationText()) << int(type);
        // Obstacles are placed ahead of the balls, so the list opens with one.
        EXPECT_EQ(first->level.front().templateName, "Obstacle Block");
    }
}

TEST(LevelBuilderBuild, BallCountShotsAndPointsFollowTheRule) {
    // A points target goes together with blocked holes: 30 gives Blocked under Simple and
    // NoGuideLine. Solo drops both overrides and stays at None, and Simple drops the shot override
    // but keeps the points.
    struct Case {
        SplinesType type;
        GameRule rule;
        int32_t shootsOverride, pointsOverride;
        int32_t balls, shots, points;
        HolesTypes holes;
    } cases[] = {
        {SplinesType::None, GameRule::Solo, -1, -1, 8, 0, 0, HolesTypes::None},
        {SplinesType::Simple, GameRule::Solo, -1, -1, 7, 0, 0, HolesTypes::None},
        {SplinesType::Simple, GameRule::Standard, -1, -1, 8, 7, 0, HolesTypes::None},
        {SplinesType::Simple, GameRule::Simple, 5, 30, 8, 0, 30, HolesTypes::Blocked},
        {SplinesType::Simple, GameRule::Solo, 5, 30, 7, 0, 0, HolesTypes::None},
        {SplinesType::Simple, GameRule::NoGuideLine, 5, 30, 7, 5, 30, HolesTypes::Blocked},
        {SplinesType::SymmetricVertical, GameRule::NoGuideLine, -1, -1, 8, 8, 0, HolesTypes::None},
    };
    for (const Case& c : cases) {
        LevelBuilder b;
        // With both limits at 7 the drawn count can't vary, so a total of 8 comes from the
        // builder's own adjustment to the curve type or rule.
        b.ballsMin = b.ballsMax = 7;
        b.splinesType = c.type;
        b.gameRule = c.rule;
        b.shootsOverride = c.shootsOverride;
        b.pointsTargetOverride = c.pointsOverride;
        b.seed = 11;
        SCOPED_TRACE(std::to_string(int(c.type)) + " rule " + std::to_string(int(c.rule)));
        ASSERT_TRUE(b.BuildLevel());
        EXPECT_EQ(b.ballsTotal, c.balls);
        EXPECT_EQ(b.shoots, c.shots);
        EXPECT_EQ(b.pointsTarget, c.points);
        EXPECT_EQ(b.holeType, c.holes);
        // Curves place exactly the count; the black ball comes on top for the standard rule.
        const int expected = c.balls + (c.rule == GameRule::Standard ? 1 : 0);
        // Without a curve the exact number placed isn't checked, just the total above.
        if (c.type != SplinesType::None) {
            EXPECT_EQ(CountBalls(b, "Ball (0)"), expected);
        }
        // "Ball (0)" is the last entry of the list and isn't part of ballsTotal, which is why the
        // count above leaves it out.
        EXPECT_EQ(b.level.back().templateName, "Ball (0)");
    }
}

TEST(LevelBuilderBuild, EveryCueCanBeDrawn) {
    LevelBuilder b;
    b.cueIds = {"first", "last"};
    std::set<std::string> drawn;
    // With two cues, 40 seeds that all miss one are practically impossible, unless the draw's
    // range stops short of the last index.
    for (int s = 0; s < 40; ++s) {
        b.seed = s;
        b.BuildLevel();
        drawn.insert(b.CueID);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"first", "last"}));
}

TEST(LevelBuilderBuild, EmptyBallListStopsWithAnError) {
    engine::LogCapture log;
    LevelBuilder b;
    b.orderedBalls.clear();
    // A seed is set, so the failure can come just from the empty list and not from the
    // missing-seed check.
    b.seed = 3;
    EXPECT_FALSE(b.BuildLevel());
    EXPECT_TRUE(log.Contains("ball list"));
}

TEST(LevelBuilderTable, IndexOfALevelStaysWithinTheTables) {
    struct Case {
        // Levels up to 15 use table 0, 16 to 20 table 1, 21 table 2, 41 to 45 table 6, and 46
        // begins again at 0. With fewer tables the index is cut to the last one: level 41 gives 6,
        // which three tables turn into 2, where a remainder would give 0. No tables at all also
        // give 0.
        int32_t level, tables, index;
    } cases[] = {{1, 7, 0},  {2, 7, 0},  {6, 7, 0},  {7, 7, 0},  {15, 7, 0}, {16, 7, 1}, {20, 7, 1},
                 {21, 7, 2}, {41, 7, 6}, {45, 7, 6}, {46, 7, 0}, {41, 3, 2}, {41, 1, 0}, {16, 0, 0}};
    for (const Case& c : cases) {
        LevelBuilder b;
        b.tableCount = c.tables;
        EXPECT_EQ(b.TableIndex(c.level), c.index) << c.level << " of " << c.tables;
    }
}

TEST(LevelBuilderApply, LevelNumbersOutsideTheCardsWriteNothing) {
    auto cards = Cards(30);
    // There are 30 cards, so 31 is the next free number: both 0 and 31 ask for that card to be
    // added by hand, while 40 lies further out and is refused as invalid.
    struct Case {
        int32_t level;
        const char* message;
    } cases[] = {{0, "Add new node manually for level 31"},
                 {31, "Add new node manually for level 31"},
                 {40, "Invalid level number to replace/create"}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        LevelBuilder b;
        b.cards = &cards;
        b.levelToReplace = c.level;
        EXPECT_FALSE(b.Apply()) << c.level;
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
}

TEST(LevelBuilderApply, WritesTheCardsFields) {
    auto cards = Cards(130);
    struct Case {
        int32_t level;
        bool randomHoles;
        // The id is 1, the level in at least two digits, then 00: 5 gives 1-05-00, 17 gives
        // 1-17-00 and 123 gives 1-123-00.
        int32_t roomId;
    } cases[] = {{5, false, 10500}, {17, true, 11700}, {123, false, 112300}};
    for (const Case& c : cases) {
        LevelBuilder b;
        b.cards = &cards;
        b.levelToReplace = c.level;
        b.gameRule = GameRule::Simple;
        b.pointsTargetOverride = 40;
        b.blockedHolesOverride = {2, 5};
        b.randomHolePoints = c.randomHoles;
        // With a single id the drawn cue is known in advance.
        b.cueIds = {"cue_x"};
        b.seed = 99;
        ASSERT_TRUE(b.BuildLevel());
        // Apply writes the level that BuildLevel left in the builder, so the build has to come
        // first.
        ASSERT_TRUE(b.Apply());
        // Level numbers start at 1 and the cards at 0.
        const MatchCardData& card = *cards[c.level - 1];
        const MatchDetails& d = card.details();
        EXPECT_EQ(card.Title(), "Level " + std::to_string(c.level));
        EXPECT_EQ(d.id(), c.roomId);
        EXPECT_EQ(d.table(), b.TableIndex(c.level));
        EXPECT_EQ(d.maxShots(), 0);
        EXPECT_EQ(d.PointsTarget(), 40);
        EXPECT_EQ(d.rule(), GameRule::Simple);
        EXPECT_EQ(d.holeType(), HolesTypes::Blocked);
        EXPECT_EQ(d.blockedHoles(), (std::vector<int32_t>{2, 5}));
        EXPECT_EQ(d.CueID(), "cue_x");
        std::set<int32_t> points;
        for (size_t i = 0; i < d.PointsPerHole().size(); ++i) {
            // Hole ids run from 1 in order, even when the points are shuffled among them.
            EXPECT_EQ(d.PointsPerHole()[i].ID(), int32_t(i + 1));
            if (!c.randomHoles) {
                EXPECT_EQ(d.PointsPerHole()[i].Points(), 10 * int32_t(i + 1));
            }
            points.insert(d.PointsPerHole()[i].Points());
        }
        // Shuffling may move the values but not lose or repeat them, so all six must turn up.
        EXPECT_EQ(points, (std::set<int32_t>{10, 20, 30, 40, 50, 60}));
    }
}

// A number format with a decimal comma and dots between groups of three digits: 1234.5 becomes
// 1.234,5, and a whole number such as 10500 becomes 10.500.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(LevelBuilderExport, LinesOfTheLevelsTable) {
    auto cards = Cards(3);
    {
        MatchDetails& solo = cards[0]->details();
        solo.rule(GameRule::Solo);
        solo.CueID("cue_solo");
        solo.PointsPerHole({{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}});
        solo.Formation("Ball (0)|-22.2864,0.5,0|1|0#Ball (1)|1.23456,0.5,-2.5|1.0005|0");
        MatchDetails& points = cards[1]->details();
        points.rule(GameRule::Simple);
        points.PointsTarget(50);
        points.holeType(HolesTypes::Blocked);
        points.blockedHoles({3, 6});
        points.CueID("cue_pro");
        points.PointsPerHole({{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}});
        // Text that can't be parsed as a formation, to see that the export passes it on.
        points.Formation("not a formation, kept");
    }
    // Streams made from here on take this locale unless they are given another. The locale object
    // owns the facet and deletes it, so the plain new needs no delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    LevelBuilder b;
    b.cards = &cards;
    b.LevelToText();
    // Restored before the checks, so that a failing ASSERT can't leave the comma format to later
    // tests.
    std::locale::global(previous);

    std::istringstream lines(b.levelsText);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(Fields(line));
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows)
        ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][6], "Solo");
    EXPECT_EQ(rows[0][5], ""); // pocket points without a points target
    // A Solo row leaves these fields blank even though the card has a cue; compare field 8 of the
    // second row.
    for (int f = 7; f <= 10; ++f)
        EXPECT_EQ(rows[0][f], "") << f;
    // Coordinates are rounded to three decimals and trailing zeros dropped: -22.2864 becomes
    // -22.286 and 1.0005 becomes 1. The field is quoted because the axes are separated by commas.
    EXPECT_EQ(rows[0][11], "\"Ball (0)|-22.286,0.5,0|1|0#Ball (1)|1.235,0.5,-2.5|1|0\"");
    // Lists inside a field are joined with '|', since a comma would start a new field.
    EXPECT_EQ(rows[1][4], "3|6");
    EXPECT_EQ(rows[1][5], "10|20|30|40|50|60");
    EXPECT_EQ(rows[1][6], "Simple");
    EXPECT_EQ(rows[1][8], "cue_pro");
    EXPECT_EQ(rows[1][11], "\"not a formation, kept\"");
    // A card that was never filled in still gets a full row, numbered by its place.
    EXPECT_EQ(rows[2][0], "3");
}

TEST(LevelBuilderExport, BuiltLevelWritesPointDecimalsUnderACommaLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    LevelBuilder b;
    b.seed = 5;
    b.splinesType = SplinesType::Simple;
    ASSERT_TRUE(b.BuildLevel());
    // The text has to be made while the comma locale is active; it is restored right after.
    const std::string text = b.FormationText();
    std::locale::global(previous);
    EXPECT_NE(text.find('.'), std::string::npos);
    // Fields are split by '|' and axes by ','; a comma decimal would add axes.
    for (const auto& e : Korvane::Rackline::FormationString::Parse(text))
        EXPECT_EQ(e.scale, 1.0f);
    EXPECT_EQ(Korvane::Rackline::FormationString::Problem(text), "");
    // Reading the text back must give one entry for each placed one, so nothing is lost on the
    // way.
    EXPECT_EQ(Korvane::Rackline::FormationString::Parse(text).size(), b.level.size());
}

TEST(LevelBuilderMath, DecimalsRoundHalvesToEven) {
    // 0.125 is exact in binary, so this is a true tie: 12.5 hundredths go to the even 12. In the
    // same way -2.5 goes to -2 below.
    EXPECT_FLOAT_EQ(LevelBuilder::LimitDecimalPlaces(0.125f, 2), 0.12f);
    EXPECT_FLOAT_EQ(LevelBuilder::LimitDecimalPlaces(1.2345678f, 3), 1.235f);
    EXPECT_FLOAT_EQ(LevelBuilder::LimitDecimalPlaces(-2.5f, 0), -2.0f);
}

TEST(LevelBuilderCycles, TypeAndSequenceWrap) {
    LevelBuilder b;
    // Four steps end at None and a fifth goes on to Simple, so the type wraps instead of running
    // past its last value.
    for (int i = 0; i < 4; ++i)
        b.ChangeType();
    EXPECT_EQ(b.splinesType, SplinesType::None);
    b.ChangeType();
    EXPECT_EQ(b.splinesType, SplinesType::Simple);
    for (int i = 0; i < 6; ++i)
        b.ChangeSequence();
    EXPECT_EQ(b.ballsFillingRule, BallsFillingRule::Random);
}

} // namespace
