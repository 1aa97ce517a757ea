/*
 * Plays strokes on a small simulated table and checks what follows: the line to first contact, the
 * speed handed on, pots, gutters, sounds, braking and the end of the shot. A test builds its own
 * TableFixture, thins the rack and places balls, and only then shoots, since the aim is taken from
 * where the balls stand. Shoot returns with the stroke just begun, so the tests step on in 0.02 s
 * frames until a condition holds or a limit runs out. The table has no referee unless AddReferee
 * attaches one, and some results depend on that difference.
 */
#include "MatchFakes.h"
#include "TableFixture.h"

#include "engine/core/GameObject.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/HoleController.h"
#include "table/Referee.h"
#include "table/TableSounds.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using engine::Vec3;
using tabletest::RecordingReferee;
using tabletest::TableFixture;
namespace VM = engine::VectorMath;

namespace {

constexpr float R = TableFixture::R;

// Drops the height, so that lines, angles and distances are compared on the plane of the cloth
// only. Code that needs a ball position from it adds R back.
Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0.0f, v.z);
}

// Attaches a recording referee to the cue before the shot. The engine's object owns it and the
// returned pointer is borrowed, so it is good only as long as the table. It gets the cue's own
// holes, so both work on the same pockets.
RecordingReferee* AddReferee(TableFixture& t) {
    auto* referee = engine::GameObject::Create("Referee")->AddComponent<RecordingReferee>();
    referee->ShotCurrentTime = 30.0f;
    referee->holes = t.cue().holes;
    t.cue().gameManager = referee;
    return referee;
}

} // namespace

TEST(GeneratedRack, SixteenBallsTakeEveryIdAndTheirKinds) {
    TableFixture t;
    CueController& cue = t.cue();
    // Fatal on purpose: the lookups below go by id through a list that throws when it is short.
    ASSERT_EQ(cue.BallsInPlay.size(), 16u);
    for (int id = 0; id < 16; ++id)
        EXPECT_EQ(t.ball(id).id, id);
    EXPECT_EQ(cue.whiteBall, &t.ball(0));
    EXPECT_EQ(cue.BlackBall, &t.ball(8));
    EXPECT_EQ(t.ball(3).ballType, BallType::Solid);
    EXPECT_EQ(t.ball(12).ballType, BallType::Stripe);
    EXPECT_FLOAT_EQ(cue.ballRadius, R);
    EXPECT_TRUE(t.harness().engine().Find("Ball (0)") != nullptr);
    EXPECT_TRUE(cue.fsm->moveInTable());
}

// The parameter is the spin point handed to Shoot: x sideways, y up and down.
class StraightLine : public ::testing::TestWithParam<Vec2> {};

// The largest sideways distance from the start line is tracked over the whole run, so a curve that
// bends away and comes back is caught too. The line runs diagonally, from (-12, -2) to (10, 3), so
// drift along either axis shows.
TEST_P(StraightLine, CueBallKeepsTheShotLineUntilItsFirstContact) {
    TableFixture t;
    t.KeepOnly({1});
    t.Place(0, Vec3(-12.0f, R, -2.0f));
    t.Place(1, Vec3(10.0f, R, 3.0f));
    t.Shoot(t.ball(1).transform().position(), 0.6f, GetParam());
    BallController& cueBall = t.ball(0);
    const Vec3 start = Flat(cueBall.rigidbody()->position());
    const Vec3 line = VM::Normalized(Flat(t.ball(1).transform().position()) - start);
    float worst = 0.0f;
    int steps = 0;
    // At most 200 steps of 0.02 s, or 4 s, so a missed ball ends the loop instead of hanging it.
    for (; steps < 200 && !cueBall.HaveCollision; ++steps) {
        t.StepPhysics(1);
        const Vec3 off = Flat(cueBall.rigidbody()->position()) - start;
        // Taking away the part of the offset that lies along the line leaves the sideways part: an
        // offset of (3, 0, 0.001) from a line along x counts as 0.001.
        worst = std::max(worst, VM::Magnitude(off - line * VM::Dot(off, line)));
    }
    // Without this a ball that never moved would pass with a worst drift of zero.
    EXPECT_TRUE(cueBall.HaveCollision);
    EXPECT_LT(worst, 2e-3f) << "spin " << GetParam().x << "," << GetParam().y;
}

INSTANTIATE_TEST_SUITE_P(Spins, StraightLine,
                         ::testing::Values(Vec2(0, 0), Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1),
                                           Vec2(0.7f, 0.7f), Vec2(-0.7f, -0.7f)));

// The prediction is read straight after the release, before the stroke plays out, and then
// compared with what the physics delivers.
TEST(FirstContact, ObjectBallLeavesAlongThePredictedLineAtTheScaledSpeed) {
    TableFixture t;
    AddReferee(t);
    t.KeepOnly({1});
    t.Place(0, Vec3(-8.0f, R, 0.0f));
    t.Place(1, Vec3(0.0f, R, 0.0f));
    // The line passes 0.35 beside the object ball's centre and the centres meet 0.7 apart, so the
    // cut is about 30 degrees, as asin(0.35 / 0.7) gives.
    t.Shoot(Vec3(0.0f, R, 0.35f), 0.5f); // a cut to the left
    const Vec3 predicted = t.cue().hitBallVelocity;
    const float predictionSpeed = t.cue().predictionShotSpeed;
    ASSERT_GT(VM::Magnitude(predicted), 1.0f);
    BallController& object = t.ball(1);
    float cueSpeedBefore = 0.0f;
    // The cue ball's speed is saved before each step. When the object ball first moves, the saved
    // value is therefore the speed going into the contact, not the one left after it.
    for (int i = 0; i < 200 && VM::Magnitude(object.rigidbody()->velocity()) < 1e-3f; ++i) {
        cueSpeedBefore = VM::Magnitude(t.ball(0).rigidbody()->velocity());
        t.StepPhysics(1);
    }
    const Vec3 v = object.rigidbody()->velocity();
    EXPECT_LT(VM::Angle(Flat(v), Flat(predicted)), 0.5f);
    // The prediction assumed its own cue ball speed, so it is scaled to the real one: 40 predicted
    // at a speed of 50 becomes 36 when the cue ball arrives at 45.
    const float expected = VM::Magnitude(predicted) * cueSpeedBefore / predictionSpeed;
    EXPECT_NEAR(VM::Magnitude(v), expected, expected * 0.08f);
    // Put on the line with no spin at the contact, inside the step: what spin it has is the cloth's since then,
    // far from rolling yet.
    EXPECT_LT(VM::Magnitude(object.rigidbody()->angularVelocity()) * R, 0.3f * VM::Magnitude(v));
    EXPECT_TRUE(t.ball(0).FirstHitIsChecked);
}

// Balls 1 and 2 stand 0.01 apart, so the hit can run through both within one step. Ball 1 has then
// already given its speed away and must not get it back from the correction.
TEST(FirstContact, ABallThatPassedItsEnergyOnInTheSameStepKeepsThePhysics) {
    TableFixture t;
    AddReferee(t);
    t.KeepOnly({1, 2});
    t.Place(0, Vec3(-8.0f, R, 0.0f));
    t.Place(1, Vec3(0.0f, R, 0.0f));
    t.Place(2, Vec3(2 * R + 0.01f, R, 0.0f)); // a near-frozen combination, straight on
    t.Shoot(Vec3(0.0f, R, 0.0f), 1.0f);
    for (int i = 0; i < 200 && VM::Magnitude(t.ball(2).rigidbody()->velocity()) < 1e-3f; ++i)
        t.StepPhysics(1);
    const float v1 = VM::Magnitude(t.ball(1).rigidbody()->velocity());
    const float v2 = VM::Magnitude(t.ball(2).rigidbody()->velocity());
    // Also catches a run in which ball 2 never moved, where the ratio below would mean nothing.
    EXPECT_GT(v2, 5.0f);
    EXPECT_LT(v1, 0.3f * v2) << "the middle ball was given the prediction's speed on top of the physics";
}

// The same layout and cut as the predicted-line test, but with no referee: the contact still
// drives ball 1 away, while the first-hit check must stay undone.
TEST(FirstContact, NoCorrectionWithoutAReferee) {
    TableFixture t;
    t.KeepOnly({1});
    t.Place(0, Vec3(-8.0f, R, 0.0f));
    t.Place(1, Vec3(0.0f, R, 0.0f));
    t.Shoot(Vec3(0.0f, R, 0.35f), 0.5f);
    BallController& cueBall = t.ball(0);
    // Waits in two stages, for the stroke to finish and then for the contact, so that a failure
    // tells which of them never came.
    ASSERT_TRUE(t.harness().RunUntil([&] { return !t.cue().shotingInProgress; }, 2.0, 0.02));
    ASSERT_TRUE(t.harness().RunUntil([&] { return cueBall.HaveCollision; }, 5.0, 0.02));
    EXPECT_FALSE(cueBall.FirstHitIsChecked);
    EXPECT_GT(VM::Magnitude(t.ball(1).rigidbody()->velocity()), 1.0f);
}

// One table of cases: each pocket at three powers, straight along the line to the pocket.
struct PotCase {
    // Pocket number from 1 to 6, as TableFixture::hole takes it.
    int hole;
    float power;
};
class StraightPot : public ::testing::TestWithParam<PotCase> {};

// Puts the pocket, ball 5 and the cue ball on one line and follows the pot to the parked state:
// body kinematic, collider off, position at the far end of the gutter.
TEST_P(StraightPot, PotsTheAimedBallWhichRunsItsGutterAndParks) {
    TableFixture t;
    auto* referee = AddReferee(t);
    referee->adjustPhysics = false;
    t.KeepOnly({5});
    HoleController& hole = t.hole(GetParam().hole);
    const Vec3 mouth = Flat(hole.transform().position()) + Vec3(0, R, 0);
    // Pockets 2 and 5 leave remainder 2 and are the side pockets, shot straight across: pocket 5
    // at z -7.5 gives (0, 0, -1). The corner pockets are approached along the line from the table
    // centre.
    const Vec3 dir = VM::Normalized(GetParam().hole % 3 == 2 ? Vec3(0, 0, mouth.z) : Flat(mouth));
    // The object ball stands 4 from the mouth and the cue ball 5 behind it. For pocket 2 at z 7.5
    // that is z 3.5 and z -1.5.
    const Vec3 objectAt = mouth - dir * 4.0f;
    t.Place(5, objectAt);
    t.Place(0, objectAt - dir * 5.0f);
    t.Shoot(objectAt, GetParam().power);
    ASSERT_TRUE(t.RunToEndOfShot(60.0));
    BallController& ball = t.ball(5);
    EXPECT_TRUE(ball.BallIsOut);
    EXPECT_EQ(ball.holeController.Get(), &hole);
    // The cue ball may follow the object ball in, and the referee then counts two pots.
    EXPECT_EQ(referee->pots, t.ball(0).BallIsOut ? 2 : 1);
    EXPECT_TRUE(ball.rigidbody()->isKinematic());
    EXPECT_FALSE(ball.sphereCollider->enabled());
    EXPECT_LT(VM::Distance(ball.rigidbody()->position(), hole.BallSpline.Evaluate(hole.BaseSplineLength)), 1e-3f);
    EXPECT_EQ(t.endShots(), 1);
}

INSTANTIATE_TEST_SUITE_P(SixPocketsThreePowers, StraightPot,
                         ::testing::Values(PotCase{1, 0.3f}, PotCase{1, 0.6f}, PotCase{1, 1.0f}, PotCase{2, 0.3f},
                                           PotCase{2, 0.6f}, PotCase{2, 1.0f}, PotCase{3, 0.3f}, PotCase{3, 0.6f},
                                           PotCase{3, 1.0f}, PotCase{4, 0.3f}, PotCase{4, 0.6f}, PotCase{4, 1.0f},
                                           PotCase{5, 0.3f}, PotCase{5, 0.6f}, PotCase{5, 1.0f}, PotCase{6, 0.3f},
                                           PotCase{6, 0.6f}, PotCase{6, 1.0f}));

// Plays two shots on one table without emptying the gutter between them, so the second ball finds
// the first one parked.
TEST(Gutter, BallsPottedInOnePocketStopOneSlotBehindTheOther) {
    TableFixture t;
    t.KeepOnly({3, 4});
    HoleController& hole = t.hole(3);
    const float full = hole.BaseSplineLength;
    // Four radii are two ball diameters, so both balls have room in the gutter.
    ASSERT_GT(full, 4 * R);
    for (int id : {3, 4}) {
        const Vec3 mouth = Flat(hole.transform().position()) + Vec3(0, R, 0);
        const Vec3 dir = VM::Normalized(Flat(mouth));
        t.Place(id, mouth - dir * 3.0f);
        t.Place(0, mouth - dir * 8.0f);
        t.Shoot(mouth - dir * 3.0f, 0.5f);
        ASSERT_TRUE(t.RunToEndOfShot(60.0));
        ASSERT_TRUE(t.ball(id).BallIsOut);
    }
    EXPECT_FLOAT_EQ(t.ball(3).HoleSplineLength, full);
    // The first ball took one diameter off the free length: with a gutter of 7.0 the balls stop at
    // 7.0 and 6.3.
    EXPECT_FLOAT_EQ(t.ball(4).HoleSplineLength, full - 2 * R);
    EXPECT_LT(VM::Distance(t.ball(4).rigidbody()->position(), hole.BallSpline.Evaluate(full - 2 * R)), 1e-3f);
}

TEST(EndOfShot, RaisedOnceAfterEveryBallRestsOnABreak) {
    TableFixture t;
    CueController& cue = t.cue();
    bool allRestedAtEnd = true;
    // Runs inside the event, so it sees the balls at the very moment the end is raised. The flag
    // is only ever and-ed, so one moving ball keeps it false.
    cue.OnEndShot.Add([&](const CueController::HitBallEvent& e) {
        EXPECT_FALSE(e.isHitValid); // practice judges nothing
        for (BallController* b : cue.BallsInPlay)
            allRestedAtEnd &= b->IsSleeping() || b->BallIsOut;
    });
    const double start = engine::Time::Get().time;
    t.Shoot(t.ball(1).transform().position(), 1.0f);
    ASSERT_TRUE(t.RunToEndOfShot(60.0));
    EXPECT_GE(engine::Time::Get().time - start, 4.0);
    EXPECT_TRUE(allRestedAtEnd);
    // Another 4 s of stepping, in which a second end of the same shot would show in the count.
    t.StepPhysics(200);
    EXPECT_EQ(t.endShots(), 1);
    EXPECT_TRUE(cue.allIsSleeping);
}

// With no referee the table itself brings the cue ball back. The test follows it into the pocket,
// through a wait of at least 2 s, and out to the centre.
TEST(PracticeReset, APottedCueBallComesBackAtTheCentreWithBallInHand) {
    TableFixture t;
    t.KeepOnly({});
    HoleController& hole = t.hole(3);
    // Taken before the shot, to prove later that the returned ball gave its gutter slot back.
    const float free = hole.SplineLength;
    const Vec3 mouth = Flat(hole.transform().position()) + Vec3(0, R, 0);
    t.Place(0, mouth - VM::Normalized(Flat(mouth)) * 6.0f);
    t.Shoot(mouth, 0.5f);
    BallController& cueBall = t.ball(0);
    ASSERT_TRUE(t.harness().RunUntil([&] { return cueBall.BallIsOut; }, 10.0, 0.02));
    const double pottedAt = engine::Time::Get().time;
    EXPECT_TRUE(t.cue().ballIsOut);
    ASSERT_TRUE(t.harness().RunUntil([&] { return !cueBall.BallIsOut; }, 20.0, 0.02));
    EXPECT_GE(engine::Time::Get().time - pottedAt, 2.0);
    EXPECT_TRUE(t.cue().fsm->moveInTable());
    ASSERT_TRUE(t.RunToEndOfShot(20.0));
    t.StepPhysics(10);
    // Ball in hand was already set when the ball came back; it must also outlast the end of the
    // shot.
    EXPECT_TRUE(t.cue().fsm->moveInTable());
    EXPECT_LT(VM::Distance(Flat(cueBall.rigidbody()->position()), Vec3(0.0f)), 0.05f);
    EXPECT_FALSE(cueBall.rigidbody()->isKinematic());
    EXPECT_TRUE(cueBall.sphereCollider->enabled());
    EXPECT_FLOAT_EQ(hole.SplineLength, free);
    EXPECT_FALSE(t.cue().ballIsOut);
}

namespace {
// Notes the clip names asked for and returns no clip, so a request can be checked without audio
// data.
class RecordingSounds : public TableSounds {
public:
    // Mutable because the overridden lookup is const and still has to record.
    mutable std::vector<std::string> asked;
    std::shared_ptr<engine::AudioClip> GetAudioFX(std::string_view name) const override {
        asked.emplace_back(name);
        return nullptr;
    }
};
} // namespace

// The same shot is played twice, with a free and with a full sound count. The referee's collision
// count must rise both times, while the ball clip is asked for only in the free case.
TEST(ContactSounds, EightPlayingSoundsSilenceANewContactButTheRefereeStillHearsOfIt) {
    for (const bool crowded : {false, true}) {
        RecordingSounds sounds;
        TableSounds::SetCurrent(&sounds);
        TableFixture t;
        auto* referee = AddReferee(t);
        t.KeepOnly({1});
        t.Place(0, Vec3(-8.0f, R, 0.0f));
        t.Place(1, Vec3(0.0f, R, 0.0f));
        t.Shoot(Vec3(0.0f, R, 0.0f), 0.5f);
        // Forgets requests made during set-up and release, so only those from stepping on are
        // judged.
        sounds.asked.clear();
        const int before = referee->collisions;
        for (int i = 0; i < 200 && VM::Magnitude(t.ball(1).rigidbody()->velocity()) < 1e-3f; ++i) {
            // Written again before every step, so the count stands at eight whenever the contact
            // comes.
            if (crowded) t.cue().ballsAudioPlayingCount = 8;
            t.StepPhysics(1);
        }
        // The pointer refers to a local of this loop pass, so it is cleared before that object
        // goes away.
        TableSounds::SetCurrent(nullptr);
        EXPECT_GT(referee->collisions, before);
        const bool askedForBall = std::find(sounds.asked.begin(), sounds.asked.end(), "Ball") != sounds.asked.end();
        EXPECT_EQ(askedForBall, !crowded) << (crowded ? "crowded" : "quiet");
    }
}

TEST(Braking, ASlowBallGetsHeavyDragUntilItStopsThenItsOwnDragsBack) {
    TableFixture t;
    t.KeepOnly({});
    t.Place(0, Vec3(-5.0f, R, 0.0f));
    BallController& cueBall = t.ball(0);
    // Read before the shot, as these are the values that must return once the ball has stopped.
    const float drag = cueBall.rigidbody()->drag(), angularDrag = cueBall.rigidbody()->angularDrag();
    t.Shoot(Vec3(5.0f, R, 0.0f), 0.1f);
    ASSERT_TRUE(t.harness().RunUntil(
        [&] {
            const float v = VM::Magnitude(cueBall.rigidbody()->velocity());
            // A speed above zero rules out the ball still waiting for the cue; below 1.6 it is
            // slow enough for the brake.
            return !t.cue().shotingInProgress && v > 0.0f && v < 1.6f;
        },
        20.0, 0.02));
    // One step more lets the ball react to the speed just seen. The 4.0 checked next stands well
    // above the 0.08 and 0.6 that BuildBall sets.
    t.StepPhysics(1);
    EXPECT_FLOAT_EQ(cueBall.rigidbody()->drag(), 4.0f);
    EXPECT_FLOAT_EQ(cueBall.rigidbody()->angularDrag(), 4.0f);
    ASSERT_TRUE(t.RunToEndOfShot(20.0));
    EXPECT_FLOAT_EQ(cueBall.rigidbody()->drag(), drag);
    EXPECT_FLOAT_EQ(cueBall.rigidbody()->angularDrag(), angularDrag);
}

TEST(Resting, AStillBallThatStillSpinsIsNotAsleep) {
    TableFixture t;
    BallController& b = t.ball(5);
    t.StepPhysics(5);
    ASSERT_TRUE(b.IsSleeping());
    // Dividing by R turns a surface speed into a turning rate, here 2e-4 into about 5.7e-4. The
    // ball must count as awake at 2e-4 and asleep at 5e-5, so the limit lies between them. No step
    // runs in between, so drag has no part in the answer.
    b.rigidbody()->SetAngularVelocity(Vec3(0.0f, 2e-4f / R, 0.0f));
    EXPECT_FALSE(b.IsSleeping());
    b.rigidbody()->SetAngularVelocity(Vec3(0.0f, 5e-5f / R, 0.0f));
    EXPECT_TRUE(b.IsSleeping());
}
