/*
 * Runs the computer opponent on a simulated table and compares its choices with the geometry of
 * the layout. The search tests place balls, call SearchShot directly and read the target ball, aim
 * point and hit cosine it leaves on the AI. The turn tests start a whole stroke and step physics,
 * sampling the cue until OnShot fires. The last tests cover the list of pocket aim points that the
 * search works from. Layout and rule flags have to be set before the search or stroke starts,
 * because the results are stored on the AI and read back afterwards.
 */
#include "LogicAIFixture.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"
#include "table/LogicAI.h"
#include "table/TargetsAI.h"

#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using aitest::ComputerTable;
using engine::Vec3;
namespace VM = engine::VectorMath;

namespace {

constexpr float R = tabletest::TableFixture::R;
constexpr float C = 0.01f; // the physics contact offset
constexpr float HALF_X = tabletest::TableFixture::HALF_X;
constexpr float HALF_Z = tabletest::TableFixture::HALF_Z;

using testsupport::Finite;

// The pocket id whose aim point is as far from the chosen ball as the search recorded.
int AimedPocket(ComputerTable& t) {
    // The search leaves this pointer empty when it finds nothing to play, which is reported as
    // pocket 0.
    const BallController* ball = t.ai().targetBallController.Get();
    if (!ball) return 0;
    const auto& points = t.targets().targets();
    // The list is in pocket order while no pocket has been dropped, so index 0 stands for pocket
    // 1. The first distance within 0.001 wins, so if two pockets were equally far from the ball
    // the lower id would be returned.
    for (size_t i = 0; i < points.size(); ++i)
        if (std::fabs(VM::Distance(points[i]->position(), ball->transform().position()) - t.ai().holleDistance) < 1e-3f)
            return static_cast<int>(i) + 1;
    return 0;
}

// Callers assert on the result before they look at which balls were potted, since those are only
// settled once the shot has ended.
bool RunToRest(ComputerTable& t) {
    return t.table().RunToEndOfShot(40.0);
}

} // namespace

TEST(LogicAISearch, FindsTheStraightPotTheCutPotAndPotsThem) {
    // The two bounds are on the cosine of the cut: 1 is a full, straight hit, while 0.5 to 0.95
    // means a cut between about 60 and 18 degrees.
    struct Case {
        const char* name;
        Vec3 cueBall, ball;
        float minCos, maxCos;
        int pocket; // 0: any
    };
    const Case cases[] = {
        {"straight into the side pocket", {0, R, -3}, {0, R, 3}, 0.999f, 1.0f, 2},
        // Away from the side pocket: a stun cue ball leaves this cut square to the pot, into the long cushion.
        {"cut", {-1, R, -3}, {4, R, 4}, 0.5f, 0.95f, 0},
    };
    for (const Case& c : cases) {
        // A fresh table for each case keeps the potted list and the AI's stored target from
        // carrying over. Skill 3 aims without error, so the pot that follows depends on the search
        // alone.
        ComputerTable t(3);
        t.SetUp(c.cueBall, {{1, c.ball}});
        t.ai().SearchShot(t.cue());
        ASSERT_EQ(t.ai().targetBallController.Get(), &t.table().ball(1)) << c.name;
        EXPECT_TRUE(t.ai().haveBallTarget) << c.name;
        EXPECT_GE(t.ai().realHitAngle, c.minCos) << c.name;
        EXPECT_LE(t.ai().realHitAngle, c.maxCos) << c.name;
        const int pocket = AimedPocket(t);
        // Has to stop the test on 0, because pocket - 1 is used as an index just below.
        ASSERT_NE(pocket, 0) << c.name;
        if (c.pocket) {
            EXPECT_EQ(pocket, c.pocket) << c.name;
        }
        // The ghost point touches the ball on the line from the pocket.
        const Vec3 toPocket = VM::Normalized(t.targets().targets()[pocket - 1]->position() - c.ball);
        // The aim point lies 1.95 radii less the contact offset from the ball's centre. That is a
        // little short of the two radii at which the balls touch, so a cue ball sent there is sure
        // to meet the object ball on the way.
        EXPECT_LT(VM::Distance(t.ai().targetPoint, c.ball - toPocket * (1.95f * R - C)), 1e-3f) << c.name;
        // Without ball in hand the search must record the cue ball exactly where it stands.
        EXPECT_EQ(t.ai().cueBallStartPosition, t.table().ball(0).transform().position()) << c.name;

        ASSERT_TRUE(t.PlayTurn()) << c.name;
        ASSERT_TRUE(RunToRest(t)) << c.name;
        const auto& potted = t.referee()->potted;
        // Exactly one entry also rules out the cue ball following the object ball into a pocket.
        ASSERT_EQ(potted.size(), 1u) << c.name;
        EXPECT_EQ(potted[0].first, &t.table().ball(1)) << c.name;
        EXPECT_EQ(potted[0].second, pocket) << c.name;
    }
}

TEST(LogicAISearch, KicksOffOneCushionOnlyAtTheTopSkill) {
    // A ball right in front of the cue ball hides every straight line to ball 1.
    const Vec3 cueBall(-8, R, 0), blocker(-6.03f, R, 0.37f), target(8, R, 3);
    // The blocker sits on the direct line: from (-8, 0) to (8, 3) the line rises 0.1875 per unit
    // of x, so at x = -6.03 it has reached z = 0.369, against the blocker's 0.37.
    for (int skill : {1, 2, 3}) {
        ComputerTable t(skill);
        // With the table closed and stripes belonging to the player, ball 1 is the only ball here
        // that the computer may play.
        t.referee()->TableIsOpened = false;
        t.referee()->ballType = BallType::Stripe; // the player's: the blocker is no candidate
        t.SetUp(cueBall, {{10, blocker}, {1, target}});
        t.ai().SearchShot(t.cue());
        EXPECT_FALSE(t.ai().haveBallTarget) << skill;
        // The lower skills never turn to a cushion, so they end with no target at all and there is
        // no stroke to follow.
        if (skill < 3) {
            EXPECT_FALSE(t.ai().haveWallTarget) << skill;
            EXPECT_FALSE(t.ai().targetBallController) << skill;
            continue;
        }
        ASSERT_TRUE(t.ai().haveWallTarget);
        EXPECT_EQ(t.ai().targetBallController.Get(), &t.table().ball(1));
        // Aimed at the point where the cue ball's centre meets a long cushion.
        const Vec3 k = t.ai().targetPoint;
        // The cue ball's centre turns back 0.99 radii before the cushion line. Either pair of
        // cushions is accepted, one tested by z and the other by x.
        EXPECT_TRUE(std::fabs(std::fabs(k.z) - (HALF_Z - 0.99f * R)) < 1e-3f ||
                    std::fabs(std::fabs(k.x) - (HALF_X - 0.99f * R)) < 1e-3f)
            << k.x << " " << k.z;
        // A path by way of a cushion can't be shorter than the direct one, here about 16.28. The
        // two radii are slack for where the measured path ends.
        EXPECT_GT(t.ai().ballDistance, VM::Distance(cueBall, target) - 2 * R);

        // Played off the cushion first. The aim is the mirror bounce; a rolling ball leaves the
        // cushion a little wider than that, so whether it connects is the cloth's business.
        ASSERT_TRUE(t.PlayTurn());
        // Fifty steps of 0.02 s give the cue ball one second to reach the cushion.
        t.table().StepPhysics(50);
        // Guards the index below: with no contact recorded there is no first entry to read.
        ASSERT_FALSE(t.referee()->cueBallContacts.empty());
        EXPECT_EQ(t.referee()->cueBallContacts[0], "Wall");
    }
}

TEST(LogicAISearch, AKickFoundFirstGivesWayToAStraightPotButKeepsItsDoubledPower) {
    // Pocket 1 wants the cue ball on the far side of ball 1: the ball itself blocks that line, so
    // a cushion kick is recorded before pocket 3's aim point gives the clear cut.
    ComputerTable t(3);
    // Ball 1 is the only object ball, so both the kick and the later pot are aimed at it and just
    // the pocket differs.
    t.SetUp({-4, R, 0}, {{1, {1, R, 4}}});
    t.ai().SearchShot(t.cue());
    // Both flags are set together: finding the straight pot does not clear the kick flag, and
    // ShotPower still reads that flag.
    ASSERT_TRUE(t.ai().haveWallTarget);
    ASSERT_TRUE(t.ai().haveBallTarget);
    EXPECT_EQ(AimedPocket(t), 3);
    // Stroke power is divided by CuePower / 0.21, so this value makes the divisor 1 and leaves the
    // distance and the cut to decide.
    t.cue().CuePower = 0.21f;
    // The kick flag doubles the distance. Thin cuts ask for more power, but the cosine is held at
    // 0.3 or above so that the division can't run away, and the result is capped at full power.
    const float doubled = std::fmin(1.0f, t.ai().allDistance * 2.0f / LogicAI::TABLE_DISTANCE /
                                              std::fmax(0.3f, t.ai().realHitAngle) * 1.25f);
    EXPECT_NEAR(t.ai().ShotPower(t.cue()), std::fmax(0.1f, doubled), 1e-5f);
}

TEST(LogicAISearch, PlaysOnlyTheBallsItMay) {
    // playersGroup is the human's group, so on a closed table the computer has to play the other
    // one. computerOnBlack says that only the black remains for the computer.
    struct Case {
        const char* name;
        int ball;
        bool open;
        BallType playersGroup;
        bool computerOnBlack;
        bool potted;
        bool chosen;
    };
    const Case cases[] = {
        {"open table, a solid", 1, true, BallType::White, false, false, true},
        {"open table, a stripe", 9, true, BallType::White, false, false, true},
        {"the black before its time", 8, true, BallType::White, false, false, false},
        {"the black when it is all that is left", 8, false, BallType::Solid, true, false, true},
        {"the player's group on a closed table", 1, false, BallType::Solid, false, false, false},
        {"its own group on a closed table", 9, false, BallType::Solid, false, false, true},
        {"a potted ball", 1, true, BallType::White, false, true, false},
    };
    for (const Case& c : cases) {
        ComputerTable t(3);
        // The same dead straight pot is used for each ball, so only the rules about which ball may
        // be played can change the outcome.
        t.SetUp({0, R, -3}, {{c.ball, {0, R, 3}}});
        t.referee()->TableIsOpened = c.open;
        t.referee()->ballType = c.playersGroup;
        t.referee()->OtherRemainedBlackBall = c.computerOnBlack;
        // The ball still stands on the cloth in an easy position; being in this list is the only
        // thing that takes it out of the search.
        if (c.potted) t.cue().PottedBalls.push_back(&t.table().ball(c.ball));
        t.ai().SearchShot(t.cue());
        EXPECT_EQ(t.ai().haveBallTarget, c.chosen) << c.name;
        // Comparing inside the check lets one line serve both outcomes: the pointer must be this
        // ball when it may be played and must not be when it may not.
        EXPECT_EQ(t.ai().targetBallController.Get() == &t.table().ball(c.ball), c.chosen) << c.name;
    }
}

TEST(LogicAISearch, AWideFreeCorridorOutscoresAStraighterNarrowOne) {
    // Ball 1 is dead straight for pocket 2 but ball 10 narrows its corridor below the widest
    // weight; ball 3 is a slight cut for pocket 5 with room on both sides.
    for (bool narrowed : {true, false}) {
        ComputerTable t(3);
        t.referee()->TableIsOpened = false;
        t.referee()->ballType = BallType::Stripe;
        std::vector<std::pair<int, Vec3>> balls = {{1, {0, R, 3.5f}}, {3, {-0.8f, R, -3.5f}}};
        // Ball 10 stands 0.67 to the side of ball 1's path along x = 0. It is a stripe and so the
        // player's, which means it narrows the path without becoming a candidate itself.
        if (narrowed) balls.push_back({10, {0.67f, R, 5.8f}});
        t.SetUp({0, R, 0}, balls);
        t.ai().SearchShot(t.cue());
        ASSERT_TRUE(t.ai().haveBallTarget) << narrowed;
        EXPECT_EQ(t.ai().targetBallController.Get(), &t.table().ball(narrowed ? 3 : 1)) << narrowed;
    }
}

TEST(LogicAISearch, WithNothingToPlayItFallsBackToTheLastGhostPointAtFullPower) {
    ComputerTable t(3);
    t.referee()->TableIsOpened = false;
    // Solids are the player's, so the single ball on the cloth is one the computer may not play,
    // however easy the pot.
    t.referee()->ballType = BallType::Solid;
    t.SetUp({0, R, -3}, {{1, {0, R, 3}}});
    t.ai().SearchShot(t.cue());
    EXPECT_FALSE(t.ai().haveBallTarget);
    EXPECT_FALSE(t.ai().targetBallController);
    // On a fresh table no ghost point has been recorded yet, so the fallback aim is still the zero
    // vector.
    EXPECT_EQ(t.ai().targetPoint, Vec3(0.0f));
    t.cue().CuePower = 0.21f;
    EXPECT_FLOAT_EQ(t.ai().ShotPower(t.cue()), 1.0f);
}

TEST(LogicAITurn, PullsBackForOneSecondThenStrikesThroughTheCue) {
    ComputerTable t(3);
    t.SetUp({0, R, -3}, {{1, {0, R, 3}}});
    // Holds one sample of the cue's pull-back per physics step, so index differences are step
    // counts of 0.02 s.
    std::vector<float> pull;
    int strokeFrame = -1;
    Vec3 strokeDirection(0.0f), aimedFrom(0.0f), aimedAt(0.0f);
    float strokeForce = 0.0f;
    // The stroke happens inside a physics step, before that step's sample is stored. The current
    // size is therefore the index the stroke's own sample will get. Positions and direction are
    // copied here because the balls move on afterwards.
    t.cue().OnShot.Add([&] {
        strokeFrame = static_cast<int>(pull.size());
        strokeDirection = t.cue().cueDirection;
        strokeForce = t.cue().cueForceValue;
        aimedFrom = t.table().ball(0).transform().position();
        aimedAt = t.ai().targetPoint;
    });
    t.ai().ShotCue(&t.cue());
    EXPECT_TRUE(t.ai().shotIsStarted);
    // Two hundred steps are 4 s, well beyond the rest and the pull-back, so a turn that never
    // strikes ends the loop instead of hanging.
    for (int frame = 0; frame < 200 && strokeFrame < 0; ++frame) {
        t.table().StepPhysics(1);
        pull.push_back(t.cue().cueDisplacement);
    }
    // Stops the test while strokeFrame is still -1, as it is used to index the samples below.
    ASSERT_GE(strokeFrame, 0);
    EXPECT_EQ(t.strokes(), 1);
    EXPECT_FALSE(t.ai().shotIsStarted);

    // Half a second of rest first, then a pull-back that grows each physics step; the stroke
    // comes on the fiftieth.
    int first = 0;
    while (first < strokeFrame && pull[first] == 0.0f)
        ++first;
    // Half a second is 25 steps; 24 allows for the step in which the wait begins or ends.
    EXPECT_GE(first, 24);
    // The samples from first to strokeFrame - 1 are 49 growing pulls, and the stroke takes the
    // place of the fiftieth.
    EXPECT_EQ(strokeFrame - first, 49);
    for (int i = first + 1; i < strokeFrame; ++i)
        EXPECT_GT(pull[i], pull[i - 1]) << i;
    const float reach = std::fmin(1.0f, t.ai().allDistance / LogicAI::TABLE_DISTANCE);
    // The pull-back grows evenly over fifty steps, so the last sample before the stroke stands at
    // 49/50 of its reach.
    EXPECT_NEAR(pull[strokeFrame - 1], reach * t.cue().cueMaxDisplacement * 49.0f / 50.0f, 1e-3f);

    // The top skill aims exactly and strikes at the computed power, no random change; the
    // stroke's pull-back is that power.
    const Vec3 line = VM::Normalized(Vec3(aimedAt.x - aimedFrom.x, 0.0f, aimedAt.z - aimedFrom.z));
    // The limit allows about a quarter of a degree between the stroke and the line to the ghost
    // point.
    EXPECT_GT(VM::Dot(strokeDirection, line), 1.0f - 1e-5f);
    // The shot is straight and not a kick, so neither the cut divisor nor the doubling appears in
    // this expected value.
    const float power =
        std::fmin(1.0f, t.ai().allDistance / LogicAI::TABLE_DISTANCE * 1.25f) / (t.cue().CuePower / 0.21f);
    EXPECT_NEAR(strokeForce, std::fmax(0.1f, power), 1e-4f);
    EXPECT_NEAR(pull[strokeFrame], strokeForce * t.cue().cueMaxDisplacement, 1e-3f);
    float fastest = 0.0f;
    // The peak over half a second is kept, because the cue ball loses speed on the cloth and again
    // when it hits ball 1.
    for (int step = 0; step < 25; ++step) {
        t.table().StepPhysics(1);
        const Vec3 v = t.table().ball(0).rigidbody()->velocity();
        ASSERT_TRUE(Finite(v));
        fastest = std::fmax(fastest, VM::Magnitude(v));
    }
    EXPECT_GT(fastest, 1.0f);
    ASSERT_TRUE(RunToRest(t));
    EXPECT_TRUE(t.table().ball(1).BallIsOut);
}

TEST(LogicAITurn, ABotHesitatesTurnsItsCueOverTimeAndStillPullsBackForOneSecond) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        ComputerTable t(3);
        engine::Random random(seed);
        // The AI only holds a pointer to the test's generator; a fixed seed makes its hesitation
        // repeatable.
        t.ai().random = &random;
        t.ai().aiBot = true;
        t.SetUp({0, R, -3}, {{1, {0, R, 3}}});
        // The cue looks along +X while the shot runs along +Z, so the bot has a quarter turn to
        // make before it can pull back.
        t.cue().LookAt(Vec3(5, R, -3)); // facing away from the shot
        std::vector<float> pull;
        std::vector<Vec3> facing;
        int strokeFrame = -1;
        t.cue().OnShot.Add([&] { strokeFrame = static_cast<int>(pull.size()); });
        t.ai().ShotCue(&t.cue());
        for (int frame = 0; frame < 400 && strokeFrame < 0; ++frame) {
            t.table().StepPhysics(1);
            pull.push_back(t.cue().cueDisplacement);
            facing.push_back(t.cue().cuePivot->forward());
        }
        ASSERT_GE(strokeFrame, 0) << seed;
        // In steps of 0.02 s the three stages last 25, 25 and 33.75 steps. The lower bound sums
        // them as 24 + 25 + 33 = 82, leaving room for rounding at the joins.
        int first = 0;
        while (first < strokeFrame && pull[first] == 0.0f)
            ++first;
        // Rest, hesitation and the turn each take their time: at least 0.5 s, 0.5 s and 0.675 s.
        EXPECT_GE(first, 24 + 25 + 33) << seed;
        EXPECT_EQ(strokeFrame - first, 49) << seed;
        int turning = 0;
        // Only the samples before the pull-back are searched, so the turn has to happen while the
        // cue is still at rest.
        for (int i = 1; i < first; ++i)
            if (VM::Dot(facing[i], facing[i - 1]) < 1.0f - 1e-7f) ++turning;
        // At least 30 steps with a changed heading show that the turn is spread over time and not
        // made in one jump.
        EXPECT_GE(turning, 30) << seed;
    }
}

TEST(LogicAITurn, AimErrorShrinksWithSkill) {
    struct Case {
        int skill;
        float maxMiss;
    };
    // The largest miss is 1.5 radii scaled by skill: 0.42 R at skill 1, 0.21 R at skill 2 and
    // nothing at skill 3.
    const Case cases[] = {{1, 1.5f * R * 0.28f}, {2, 1.5f * R * 0.14f}, {3, 0.0f}};
    for (const Case& c : cases) {
        float largest = 0.0f;
        // One draw may land close to the exact line by chance, so the lower bound is applied to
        // the largest miss of five seeds.
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            ComputerTable t(c.skill);
            engine::Random random(seed);
            t.ai().random = &random;
            t.SetUp({-4, R, 0}, {{1, {0, R, 4}}});
            Vec3 direction(0.0f), from(0.0f), at(0.0f);
            t.cue().OnShot.Add([&] {
                direction = t.cue().cueDirection;
                from = t.table().ball(0).transform().position();
                at = t.ai().targetPoint;
            });
            ASSERT_TRUE(t.PlayTurn()) << c.skill;
            // How far the cue's line passes from the point it was meant to go through.
            const Vec3 rel(at.x - from.x, 0.0f, at.z - from.z);
            // Removing the part of rel that runs along the cue's line leaves the sideways
            // distance. With rel (4, 0, 3) and direction (1, 0, 0) the dot product is 4 and the
            // miss is 3.
            const float miss = VM::Magnitude(rel - direction * VM::Dot(rel, direction));
            EXPECT_LE(miss, c.maxMiss + 1e-3f) << c.skill << " seed " << seed;
            largest = std::fmax(largest, miss);
        }
        // The largest miss must exceed a fifth of the limit, 0.084 R at skill 1, which shows that
        // an error really is applied.
        if (c.skill < 3)
            EXPECT_GT(largest, c.maxMiss * 0.2f) << c.skill;
        else
            EXPECT_LT(largest, 1e-3f);
    }
}

TEST(LogicAITurn, PowerIsAlwaysAFiniteStrokeBetweenATenthAndFull) {
    struct Case {
        const char* name;
        float allDistance, realHitAngle, cuePower;
        bool kick;
    };
    const float nan = std::nanf("");
    // The cases push the inputs of the power formula to their edges: a cosine far under its 0.3
    // floor, a zero cue power that would be a divisor, no distance at all, and NaN in each input.
    const Case cases[] = {
        {"short straight", 2.0f, 1.0f, 0.21f, false},
        {"long thin cut", 40.0f, 0.01f, 0.21f, false},
        {"kick", 20.0f, 0.5f, 0.21f, true},
        {"no cue power", 10.0f, 1.0f, 0.0f, false},
        {"a strong cue", 10.0f, 1.0f, 0.84f, false},
        {"nothing travelled", 0.0f, 0.0f, 0.21f, false},
        {"a negative cut", 10.0f, -1.0f, 0.21f, false},
        {"broken numbers", nan, nan, nan, false},
    };
    for (int skill : {1, 2, 3}) {
        ComputerTable t(skill);
        engine::Random random(7);
        t.ai().random = &random;
        for (const Case& c : cases) {
            // The search is skipped and its results are written straight into the AI, so
            // combinations that no layout would produce can be tried.
            t.ai().allDistance = c.allDistance;
            t.ai().realHitAngle = c.realHitAngle;
            t.ai().haveWallTarget = c.kick;
            t.cue().CuePower = c.cuePower;
            // Repeated draws are needed below the top skill, where a random change is added to the
            // power. The generator runs on from case to case, so each draw differs.
            for (int draw = 0; draw < 20; ++draw) {
                const float f = t.ai().ShotPower(t.cue());
                ASSERT_TRUE(std::isfinite(f)) << c.name << " skill " << skill;
                EXPECT_GE(f, 0.1f) << c.name << " skill " << skill;
                EXPECT_LE(f, 1.0f) << c.name << " skill " << skill;
            }
        }
    }
}

TEST(LogicAITurn, WaitsAndPullsBackOnItsOwnTurnOnly) {
    {
        ComputerTable t(3);
        t.SetUp({0, R, -3}, {{1, {0, R, 3}}});
        // It is the player's turn before ShotCue is called, so the AI must refuse to start at all.
        t.holder().IsMyQueue = true;
        t.ai().ShotCue(&t.cue());
        EXPECT_FALSE(t.ai().shotIsStarted);
        // Four seconds are more than the half second of rest and the second of pull-back, so a
        // turn started by mistake would have struck by now.
        t.table().StepPhysics(200);
        EXPECT_EQ(t.strokes(), 0);
        EXPECT_EQ(t.cue().cueDisplacement, 0.0f);
    }
    {
        ComputerTable t(3);
        t.SetUp({0, R, -3}, {{1, {0, R, 3}}});
        t.ai().ShotCue(&t.cue());
        // Waits until the pull-back is under way, so that the change of turn interrupts a stroke
        // already in progress.
        ASSERT_TRUE(t.table().harness().RunUntil([&] { return t.cue().cueDisplacement > 0.0f; }, 5.0, 0.02));
        t.holder().IsMyQueue = true;
        t.table().StepPhysics(1);
        EXPECT_FALSE(t.ai().shotIsStarted);
        EXPECT_FALSE(t.ai().CalculatingShotCoroutine.IsRunning());
        // The cue is left where the pull-back stopped; an interrupted turn neither strikes nor
        // moves it back.
        const float held = t.cue().cueDisplacement;
        t.table().StepPhysics(200);
        EXPECT_EQ(t.strokes(), 0);
        EXPECT_EQ(t.cue().cueDisplacement, held);
    }
}

TEST(LogicAITurn, TheBreakGoesOffItsFixedLine) {
    ComputerTable t(3);
    // Has to be set before the turn starts, as it makes the AI use the fixed break line instead of
    // a searched shot.
    t.referee()->isFirstShot = true;
    t.table().StepPhysics(2);
    Vec3 direction(0.0f);
    t.cue().OnShot.Add([&] { direction = t.cue().cueDirection; });
    ASSERT_TRUE(t.PlayTurn());
    // Head to foot runs along +X here: the break leaves it by 0.675 degrees.
    const float yaw = (90.0f + 0.675f) * 3.14159265f / 180.0f;
    // Yaw 0 faces +Z and 90 degrees faces +X, so 90.675 degrees gives roughly (0.99993, 0,
    // -0.01178). The limit is tight enough that a break straight along +X, with a dot product of
    // 0.99993, would fail.
    EXPECT_GT(VM::Dot(direction, Vec3(std::sin(yaw), 0.0f, std::cos(yaw))), 1.0f - 1e-6f);
    EXPECT_NEAR(t.cue().cuePivot->localEulerAngles().y, 90.675f, 1e-2f);
}

TEST(LogicAITurn, WithBallInHandItPlacesTheCueBallBehindTheGhostPoint) {
    ComputerTable t(3);
    t.SetUp({-10, R, -5}, {{1, {4, R, 3}}, {2, {-8, R, 5}}});
    // Puts the cue into its ball-in-hand state, which lets the AI choose where the cue ball
    // starts.
    t.cue().fsm->setMoveInTable();
    Vec3 placedAt(0.0f);
    // Read at the stroke itself, since the cue ball leaves this place right afterwards.
    t.cue().OnShot.Add([&] { placedAt = t.table().ball(0).rigidbody()->position(); });
    ASSERT_TRUE(t.PlayTurn());
    ASSERT_TRUE(t.ai().haveBallTarget);
    // Either ball may be chosen, so the checks below follow the AI's own target instead of a fixed
    // number.
    BallController* target = t.ai().targetBallController.Get();
    ASSERT_TRUE(target);
    // One radius behind the ghost point, on the line from the pocket through the ball.
    const Vec3 ghost = t.ai().targetPoint;
    EXPECT_NEAR(VM::Distance(t.ai().cueBallStartPosition, ghost), R, 1e-4f);
    // Placed on the pocket line, the cue ball has a full hit, so the cosine is 1.
    EXPECT_NEAR(t.ai().realHitAngle, 1.0f, 1e-4f);
    EXPECT_LT(VM::Distance(placedAt, t.ai().cueBallStartPosition), 0.02f);
    ASSERT_TRUE(RunToRest(t));
    EXPECT_TRUE(target->BallIsOut);
}

TEST(LogicAIFindShotPoint, GhostPointOfTheFirstFreePocketElseInfinities) {
    ComputerTable t(3);
    t.SetUp({0, R, -3}, {{1, {0, R, 3}}});
    CueController& cue = t.cue();
    BallController& ball = t.table().ball(1);
    // Lists of a single pocket tie the result to that pocket, as there is no other free one to
    // fall back on.
    const std::vector<HoleController*> side = {&t.table().hole(2)};
    const std::vector<HoleController*> behind = {&t.table().hole(5)};

    // Without a ball the result is minus infinity, while a blocked ball gives plus infinity, so a
    // caller can tell the two apart.
    const Vec3 none = LogicAI::FindShotPoint(cue, nullptr, cue.holes, 0.0f);
    EXPECT_TRUE(std::isinf(none.x) && none.x < 0);

    const Vec3 free = LogicAI::FindShotPoint(cue, &ball, side, 0.0f);
    const Vec3 d = VM::Normalized(t.table().hole(2).transform().position() - ball.transform().position());
    EXPECT_LT(VM::Distance(free, ball.transform().position() - d * (1.95f * R - C)), 1e-4f);

    // The cue ball stands between the ball and pocket 5.
    const Vec3 blocked = LogicAI::FindShotPoint(cue, &ball, behind, 0.5f);
    EXPECT_TRUE(std::isinf(blocked.x) && blocked.x > 0);
    EXPECT_TRUE(std::isinf(blocked.z) && blocked.z > 0);

    // With the error factor at 1 the point may move up to 1.5 radii, and only across the table:
    // its height stays the same.
    for (int i = 0; i < 20; ++i) {
        const Vec3 missed = LogicAI::FindShotPoint(cue, &ball, side, 1.0f);
        EXPECT_LE(VM::Distance(missed, free), 1.5f * R + 1e-4f);
        EXPECT_FLOAT_EQ(missed.y, free.y);
    }
}

TEST(TargetsAI, SetupDropsTheListedPocketsAndKeepsTheOrder) {
    struct Case {
        std::vector<int> ignore;
        std::vector<int> kept;
    };
    // The ids to drop count from 1 and may come in any order. An id with no pocket, such as 9, is
    // simply passed over.
    const Case cases[] = {{{}, {1, 2, 3, 4, 5, 6}}, {{2, 5}, {1, 3, 4, 6}}, {{6, 1, 9}, {2, 3, 4, 5}}};
    for (const Case& c : cases) {
        ComputerTable t(1);
        // Copied before Setup shortens the list, so that the kept entries can be compared with
        // their old places; kept id 3 is all[2].
        const std::vector<engine::Transform*> all = t.targets().targets();
        t.targets().Setup(c.ignore);
        ASSERT_EQ(t.targets().targets().size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(t.targets().targets()[i], all[static_cast<size_t>(c.kept[i] - 1)]);
    }
}

TEST(TargetsAI, JoinsTheComputerOpponentOrLeavesTheTable) {
    for (bool againstComputer : {true, false}) {
        ComputerTable t(1);
        // Clears the link made by the fixture, so that a link found later can only come from the
        // new component.
        t.ai().targetsAI.Reset();
        MenuControllerGenerator::controller()->playWithAI = againstComputer;
        engine::GameObject* object = engine::GameObject::Create("More targets");
        auto* targets = object->AddComponent<TargetsAI>();
        // The component acts on the flag in its first step, which is why the flag is set before
        // the component is added.
        t.table().StepPhysics(1);
        if (againstComputer) {
            EXPECT_EQ(t.ai().targetsAI.Get(), targets);
        } else {
            EXPECT_FALSE(t.ai().targetsAI);
            // Only the component goes and its object stays, so the object can still be asked. The
            // targets pointer must not be used in this branch.
            EXPECT_EQ(object->GetComponent<TargetsAI>(), nullptr);
        }
    }
}
