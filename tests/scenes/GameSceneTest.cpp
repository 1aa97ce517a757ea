/*
 * Plays single shots on a practice table built by GameTable and checks its setup, potting into
 * each pocket, the break and the return of a potted cue ball. The shot tests place the balls,
 * shoot, run to the end of the shot, and then read the ball and pocket states.
 */
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "scenes/SceneRegistry.h"
#include "GameTable.h"
#include "support/Harness.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;
using gametest::GameTable;
namespace VM = engine::VectorMath;

namespace {

// Drops the height, so that aiming and distances are worked out in the plane of the table.
Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0.0f, v.z);
}

} // namespace

TEST(GameScene, BuildsAPracticeTableWithRackedBallsSixPocketsAndTheCue) {
    GameTable t;
    ASSERT_NE(t.cue, nullptr);
    EXPECT_NE(MenuControllerGenerator::controller(), nullptr);
    ASSERT_EQ(t.cue->BallsInPlay.size(), 16u);
    ASSERT_EQ(t.cue->holes.size(), 6u);
    for (int id = 1; id <= 6; ++id) {
        // Pockets are stored in id order, so id 1 is at index 0. The pot test relies on this when
        // it looks up a hole.
        EXPECT_EQ(t.cue->holes[static_cast<size_t>(id - 1)]->holeId, id);
        EXPECT_GT(t.cue->holes[static_cast<size_t>(id - 1)]->BaseSplineLength, 8 * t.cue->ballRadius);
    }
    EXPECT_NEAR(t.cue->ballRadius, 0.35f, 1e-4f);
    EXPECT_TRUE(t.cue->fsm->moveInTable());
    for (BallController* b : t.cue->BallsInPlay)
        EXPECT_NEAR(b->rigidbody()->position().y, 0.35f, 0.02f);
}

struct PotCase {
    int hole;
    float power;
};
class GameScenePot : public ::testing::TestWithParam<PotCase> {};

TEST_P(GameScenePot, AStraightShotPotsTheAimedBall) {
    GameTable t;
    ASSERT_NE(t.cue, nullptr);
    // Leaves ball 7 as the one object ball. The cue ball also stays and is placed below.
    t.KeepOnly(7);
    HoleController& hole = *t.cue->holes.at(static_cast<size_t>(GetParam().hole - 1));
    const Vec3 at = Flat(hole.transform().position());
    // A pocket with x near zero is approached straight along z, the others on the diagonal: signs
    // (+, -) give (1, 0, -1) scaled to length 1.
    const Vec3 dir = VM::Normalized(std::fabs(at.x) < 1.0f ? Vec3(0, 0, at.z)
                                                           : Vec3(at.x > 0 ? 1.0f : -1.0f, 0, at.z > 0 ? 1.0f : -1.0f));
    const Vec3 r(0.0f, t.cue->ballRadius, 0.0f);
    // The object ball is 5 units before the pocket and the cue ball 5 units behind it, all on one
    // line, so a full hit sends the ball straight in.
    const Vec3 objectAt = at - dir * 5.0f + r;
    t.ball(7).ResetPosition(objectAt, true);
    t.ball(0).ResetPosition(objectAt - dir * 5.0f, true);
    t.Shoot(objectAt, GetParam().power);
    ASSERT_TRUE(t.RunToEndOfShot(60.0));
    EXPECT_TRUE(t.ball(7).BallIsOut) << "pocket " << GetParam().hole << " power " << GetParam().power;
    EXPECT_EQ(t.ball(7).holeController.Get(), &hole);
    EXPECT_EQ(t.endShots, 1);
}

INSTANTIATE_TEST_SUITE_P(SixPocketsThreePowers, GameScenePot,
                         ::testing::Values(PotCase{1, 0.25f}, PotCase{1, 0.55f}, PotCase{1, 1.0f}, PotCase{2, 0.25f},
                                           PotCase{2, 0.55f}, PotCase{2, 1.0f}, PotCase{3, 0.25f}, PotCase{3, 0.55f},
                                           PotCase{3, 1.0f}, PotCase{4, 0.25f}, PotCase{4, 0.55f}, PotCase{4, 1.0f},
                                           PotCase{5, 0.25f}, PotCase{5, 0.55f}, PotCase{5, 1.0f}, PotCase{6, 0.25f},
                                           PotCase{6, 0.55f}, PotCase{6, 1.0f}));

TEST(GameScene, ABreakEndsOnceWithEveryBallOnTheTableOrInAGutter) {
    GameTable t;
    ASSERT_NE(t.cue, nullptr);
    t.Shoot(t.ball(1).transform().position(), 1.0f);
    ASSERT_TRUE(t.RunToEndOfShot(60.0));
    for (BallController* b : t.cue->BallsInPlay) {
        const Vec3 p = b->rigidbody()->position();
        if (b->BallIsOut) continue;
        EXPECT_GT(p.y, 0.2f) << "ball " << b->id;
        EXPECT_LT(std::fabs(p.x), 15.6f) << "ball " << b->id;
        EXPECT_LT(std::fabs(p.z), 7.85f) << "ball " << b->id;
    }
    // Another 150 frames of 0.02, three seconds in all, would reveal a second end-of-shot event.
    t.h.StepFrames(150, 0.02);
    EXPECT_EQ(t.endShots, 1);
}

TEST(GameScene, APottedCueBallComesBackOnTheCentreSpotWithBallInHand) {
    GameTable t;
    ASSERT_NE(t.cue, nullptr);
    t.KeepOnly(-1);
    // Index 2 is the pocket with id 3. The diagonal direction below suits a corner pocket.
    HoleController& hole = *t.cue->holes.at(2);
    const Vec3 at = Flat(hole.transform().position());
    const Vec3 dir = VM::Normalized(Vec3(at.x > 0 ? 1.0f : -1.0f, 0, at.z > 0 ? 1.0f : -1.0f));
    BallController& cueBall = t.ball(0);
    cueBall.ResetPosition(at - dir * 6.0f + Vec3(0, t.cue->ballRadius, 0), true);
    t.Shoot(at + Vec3(0, t.cue->ballRadius, 0), 0.5f);
    // The pot has to be seen while the shot runs, because by the end the ball is back and
    // BallIsOut is false again.
    ASSERT_TRUE(t.h.RunUntil([&] { return cueBall.BallIsOut; }, 10.0, 0.02));
    ASSERT_TRUE(t.RunToEndOfShot(30.0));
    t.h.StepFrames(10, 0.02);
    EXPECT_FALSE(cueBall.BallIsOut);
    EXPECT_TRUE(t.cue->fsm->moveInTable());
    const Vec3 centre = t.cue->centerPoint->position();
    EXPECT_LT(VM::Distance(Flat(cueBall.rigidbody()->position()), Flat(centre)), 0.05f);
    // The pocket's length must return to its base value, so the returned cue ball leaves no trace
    // in it.
    EXPECT_EQ(hole.SplineLength, hole.BaseSplineLength);
}
