/*
 * Checks what the table exchanges with the other player in an online match, in both directions. A
 * recording holder stands in for the connection: on the player's turn the tests play a stroke or a
 * pot and read the messages it kept. On the other player's turn they call the receiving methods
 * directly and step physics to see the pot or the movement replayed. The holder is made in the
 * callback handed to the fixture, and the turn flag is set before the table is stepped.
 */
#include "MatchFakes.h"
#include "TableFixture.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/CueLoader.h"
#include "table/CueRelay.h"
#include "table/HoleController.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Vec3;
using tabletest::RecordingHolder;
using tabletest::TableFixture;

namespace {

constexpr float R = TableFixture::R;

RecordingHolder* MakeHolder() {
    auto* holder = engine::GameObject::Create("Holder")->AddComponent<RecordingHolder>();
    // This id comes back as the first argument of the messages checked below, which shows that
    // they are addressed to the other player.
    holder->otherNetworkPlayer = 7;
    // The table finds its holder through this registration and not through a parameter.
    MatchStateHolder::SetServerController(holder);
    return holder;
}

bool Has(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TEST(Relay, AStrokeOnThePlayersTurnIsSentOnlineAndNothingAgainstTheComputer) {
    for (const bool againstComputer : {false, true}) {
        RecordingHolder* holder = nullptr;
        TableFixture t([&] { holder = MakeHolder(); });
        // The second pass plays the same stroke with the computer as opponent, where nothing may
        // be sent.
        MenuControllerGenerator::controller()->playWithAI = againstComputer;
        t.cue().SetEnabled(true);
        t.StepPhysics(2);
        t.KeepOnly({1});
        t.Place(0, Vec3(-5.0f, R, 0.0f));
        t.Place(1, Vec3(0.0f, R, 0.0f));
        t.StepPhysics(2);
        holder->sent.clear(); // the balls settling on the cloth before the test made their sounds too
        holder->keyFrameIds.clear();
        t.Shoot(Vec3(0.0f, R, 0.0f), 0.4f);
        t.StepPhysics(40);
        // Without a real contact the empty lists expected against the computer would prove
        // nothing.
        ASSERT_TRUE(t.ball(1).HaveCollision) << againstComputer;
        if (againstComputer) {
            EXPECT_TRUE(holder->sent.empty());
            EXPECT_TRUE(holder->keyFrameIds.empty());
            EXPECT_EQ(holder->shotCues, 0);
            continue;
        }
        EXPECT_EQ(holder->shotCues, 1);
        EXPECT_EQ(holder->checksStarted, 1);
        // Every ball in play at the stroke, then the balls at the end of their contacts.
        EXPECT_TRUE(Has(holder->keyFrameIds, 0));
        EXPECT_TRUE(Has(holder->keyFrameIds, 1));
        // The stroke accounts for one key frame for each of the two balls, so a third can only
        // come from a contact that ended.
        EXPECT_GT(holder->keyFrameIds.size(), 2u);
        ASSERT_EQ(holder->Count("ShotBall"), 1);
        const RpcArguments& shot = *holder->First("ShotBall");
        ASSERT_EQ(shot.size(), 5u);
        EXPECT_EQ(std::get<int>(shot[0]), 7);
        // The velocity sent has to be the one the cue ball was really given, as the other side
        // plays its stroke from it.
        EXPECT_NEAR(engine::VectorMath::Distance(std::get<Vec3>(shot[1]), t.cue().ballShotVelocity), 0.0f, 1e-4f);
        ASSERT_GE(holder->Count("OnPlayBallAudio"), 1);
        const RpcArguments& sound = *holder->First("OnPlayBallAudio");
        EXPECT_EQ(std::get<int>(sound[0]), 7);
        EXPECT_TRUE(std::get<int>(sound[1]) == 0 || std::get<int>(sound[1]) == 1);
        // The last value is checked to lie within 0 to 1.
        EXPECT_GE(std::get<float>(sound[2]), 0.0f);
        EXPECT_LE(std::get<float>(sound[2]), 1.0f);
    }
}

TEST(Relay, APotOnThePlayersTurnIsSentWithItsGutterPlace) {
    RecordingHolder* holder = nullptr;
    TableFixture t([&] { holder = MakeHolder(); });
    t.cue().SetEnabled(true);
    t.StepPhysics(2);
    t.KeepOnly({3});
    // Rolled into the +Z side pocket (2) from just in front of it.
    t.Place(3, Vec3(0.0f, R, TableFixture::HALF_Z - 1.6f));
    t.ball(3).rigidbody()->SetVelocity(Vec3(0.0f, 0.0f, 10.0f));
    ASSERT_TRUE(t.harness().RunUntil([&] { return t.ball(3).BallIsOut; }, 3.0, 0.02));
    ASSERT_EQ(holder->Count("SendOnTriggerEnter"), 1);
    const RpcArguments& pot = *holder->First("SendOnTriggerEnter");
    ASSERT_EQ(pot.size(), 5u);
    EXPECT_EQ(std::get<int>(pot[0]), 7);
    // The message carries the ball's id second and the pocket's id last, with the gutter place
    // just before the pocket.
    EXPECT_EQ(std::get<int>(pot[1]), 3);
    EXPECT_GT(std::get<float>(pot[2]), 0.0f);
    EXPECT_FLOAT_EQ(std::get<float>(pot[3]), t.hole(2).SplinePosition);
    EXPECT_EQ(std::get<int>(pot[4]), 2);
}

TEST(Relay, APotFromThePeerIsPlayedOneSecondLaterUnlessTheBallIsOutByThen) {
    RecordingHolder* holder = nullptr;
    TableFixture t([&] { holder = MakeHolder(); });
    // A pot is only taken from the other side while it is not the player's own turn.
    holder->IsMyQueue = false;
    t.cue().SetEnabled(true);
    t.StepPhysics(2);
    HoleController& hole = t.hole(2);
    // Remembered before any ball arrives, so the length used up in the gutter can be measured at
    // the end.
    const float free = hole.SplineLength;

    hole.SendOnTriggerEnter(5, 0.5f, 3.0f, 2);
    hole.SendOnTriggerEnter(6, 0.5f, 3.0f, 2);
    hole.SendOnTriggerEnter(42, 0.5f, 3.0f, 2); // no such ball: ignored
    t.StepPhysics(45);                          // 0.9 s
    EXPECT_FALSE(t.ball(5).BallIsOut);
    t.ball(6).BallIsOut = true; // gone some other way meanwhile
    // The steps now add up to 55, or 1.1 s, which takes the test past the one-second delay that
    // 0.9 s had not reached.
    t.StepPhysics(10);
    EXPECT_TRUE(t.ball(5).BallIsOut);
    // Ball 5 takes the gutter place from the message, 3.0, and not one worked out from this
    // table's own gutter.
    EXPECT_FLOAT_EQ(t.ball(5).HoleSplineLength, 3.0f);
    EXPECT_EQ(t.ball(5).holeController.Get(), &hole);
    // A ball takes up its diameter. Ball 6 was already out when its delay ran down, so it must not
    // use a second slot.
    EXPECT_FLOAT_EQ(hole.SplineLength, free - 2.0f * R) << "one slot taken, by ball 5 only";
}

TEST(Relay, ReceivedKeyFramesReplayTwentyFourFramesBehindAndStopWhenTheBallSleeps) {
    RecordingHolder* holder = nullptr;
    TableFixture t([&] { holder = MakeHolder(); });
    holder->IsMyQueue = false;
    t.cue().SetEnabled(true);
    t.StepPhysics(2);
    t.KeepOnly({4});
    BallController& ball = t.ball(4);
    auto* clock = t.cue().gameObject().AddComponent<CueLoader>(); // the key-frame clock
    const Vec3 start(2.0f, R, 2.0f);
    t.Place(4, start);
    // Starting the clock at 0 means that the frame numbered 0 is not due until the count reaches
    // 24.
    clock->keyFrameCount = 0;
    // Stores frames 0 to 3 at x = 3, 4, 5 and 6, so the replay has to end at x = 6.
    for (int k = 0; k < 4; ++k)
        ball.ForceSetMove(Vec3(3.0f + k, R, -2.0f), Vec3(0.0f), Vec3(0.0f), k);
    EXPECT_TRUE(ball.ReplayRunning());
    EXPECT_EQ(ball.StoredKeyFrames(), 4u);

    // One short of the lag for frame 0, so the ball must still be at its start with four frames
    // waiting.
    clock->keyFrameCount = 23;
    t.StepPhysics(1);
    EXPECT_EQ(ball.StoredKeyFrames(), 4u) << "nothing is played before the lag is reached";
    EXPECT_NEAR(engine::VectorMath::Distance(ball.rigidbody()->position(), start), 0.0f, 0.05f);

    // The frames are used up as the clock moves on, the last of them being due at 3 + 24 = 27.
    ASSERT_TRUE(t.harness().RunUntil([&] { return ball.StoredKeyFrames() == 0; }, 2.0, 0.02));
    EXPECT_NEAR(ball.rigidbody()->position().x, 6.0f, 0.05f);
    EXPECT_NEAR(ball.rigidbody()->position().z, -2.0f, 0.05f);
    EXPECT_LT(ball.VisualLerpSpeed(), BallController::MAX_VISUAL_LERP_SPEED);

    const Vec3 rest(1.0f, R, 1.0f);
    // The resting place sent by the other side overrides where the replay ended: it stops the
    // replay, moves the ball there and puts it to sleep.
    ball.SetBallSleeping(rest);
    t.StepPhysics(3);
    EXPECT_FALSE(ball.ReplayRunning());
    EXPECT_NEAR(engine::VectorMath::Distance(ball.rigidbody()->position(), rest), 0.0f, 0.01f);
    EXPECT_TRUE(ball.rigidbody()->IsSleeping());
}

TEST(Relay, TheStrokeClearsTheRelayedCuePose) {
    TableFixture t;
    auto* relay = t.cue().gameObject().AddComponent<CueRelay>();
    t.StepPhysics(1);
    // Both poses start away from zero, so the zeros expected after the stroke can only come from
    // clearing them.
    relay->cueBallPivotLocalPosition = Vec3(0.1f, 0.2f, 0.0f);
    relay->cueRotationLocalPosition = Vec3(0.0f, 0.0f, -3.0f);
    // With no object balls left, nothing but the stroke itself can affect the result.
    t.KeepOnly({});
    t.Shoot(Vec3(5.0f, R, 0.0f), 0.3f);
    t.StepPhysics(10);
    EXPECT_EQ(relay->cueBallPivotLocalPosition, Vec3(0.0f));
    EXPECT_EQ(relay->cueRotationLocalPosition, Vec3(0.0f));
}
