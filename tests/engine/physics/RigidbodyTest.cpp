/*
 * Checks how a ball's body responds to drag, strokes, sleep, kinematic mode, teleports, torque and
 * destruction while the simulation runs. Each test starts a new harness, sets a state on the body,
 * steps a known number of frames and compares the motion with simple arithmetic at 0.02 s a step.
 * Tests of free motion turn gravity off and build no room, while those that need support or
 * obstacles use MakeRoom. Several also read values back before stepping, since some setters must
 * take effect at once.
 */
#include "PoolRoom.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace pooltest;

// The expected factor is 1 - drag * 0.02, held at zero. Drag 4 gives 0.92, and drag 60 would give
// -0.2, so the ball must stop and not reverse. Linear and angular drag follow the same rule.
TEST(Rigidbody, DragIsAPerStepFactorWhateverTheSubstepCount) {
    struct Case {
        float drag, speed, factor;
    };
    // Slow balls take one substep, fast ones ten: the factor per game step is the same.
    const Case cases[] = {{0.0f, 5, 1.0f},    {0.5f, 5, 0.99f},   {4.0f, 5, 0.92f},
                          {4.0f, 160, 0.92f}, {10.0f, 160, 0.8f}, {60.0f, 160, 0.0f}};
    for (const Case& c : cases) {
        testsupport::Harness h;
        Physics::SetGravity(Vec3(0));
        Rigidbody* rb = MakeBall("Ball", Vec3(0));
        rb->SetDrag(c.drag);
        rb->SetAngularDrag(c.drag);
        rb->SetVelocity(Vec3(c.speed, 0, 0));
        rb->SetAngularVelocity(Vec3(0, c.speed * 0.5f, 0));
        Step(h);
        // The tolerance grows with speed, so slow and fast cases are held to the same relative
        // error.
        EXPECT_NEAR(rb->velocity().x, c.speed * c.factor, 1e-3f * c.speed) << "drag " << c.drag << " at " << c.speed;
        EXPECT_NEAR(rb->angularVelocity().y, 0.5f * c.speed * c.factor, 1e-3f * c.speed);
    }
}

// Faster balls need finer substeps so that they do not travel far between contact checks. At 30 a
// ball covers 0.6 a step and must get 2 substeps; at 168 it covers 3.36 and must get 10, about
// 0.34 each, just under a radius.
TEST(Rigidbody, SubstepsFollowTheFastestBall) {
    struct Case {
        float speed;
        int minSubsteps, maxSubsteps;
    };
    const Case cases[] = {{0.0f, 1, 2}, {5.0f, 1, 2}, {30.0f, 2, 2}, {168.0f, 10, 10}};
    for (const Case& c : cases) {
        testsupport::Harness h;
        MakeRoom();
        Rigidbody* rb = MakeBall("Ball", OnCloth(0, 0));
        Step(h);
        rb->SetVelocity(Vec3(c.speed, 0, 0));
        Step(h);
        // The count belongs to the latest step, so it is read straight after the one that ran at
        // the new speed.
        const int k = Engine::Current().Service<PhysicsWorld>().lastSubstepCount();
        EXPECT_GE(k, c.minSubsteps) << c.speed;
        EXPECT_LE(k, c.maxSubsteps) << c.speed;
    }
}

// Each stroke must wake the body and carry it towards +x. The force case gives 1000 * 0.02 = 20 of
// speed at mass 1, like the three before it. The spin and torque cases give no push of their own:
// turning about -z, the ball's underside moves towards -x, and friction with the cloth drives it
// forward.
TEST(Rigidbody, AStrokeOnASleepingBallMovesIt) {
    struct Case {
        const char* name;
        void (*stroke)(Rigidbody&);
    };
    const Case cases[] = {
        {"velocity", [](Rigidbody& rb) { rb.SetVelocity(Vec3(20, 0, 0)); }},
        {"impulse", [](Rigidbody& rb) { rb.AddForce(Vec3(20, 0, 0), ForceMode::Impulse); }},
        {"velocity change", [](Rigidbody& rb) { rb.AddForce(Vec3(20, 0, 0), ForceMode::VelocityChange); }},
        {"force", [](Rigidbody& rb) { rb.AddForce(Vec3(1000, 0, 0), ForceMode::Force); }},
        {"spin", [](Rigidbody& rb) { rb.SetAngularVelocity(Vec3(0, 0, -60)); }},
        {"torque impulse", [](Rigidbody& rb) { rb.AddTorque(Vec3(0, 0, -3), ForceMode::Impulse); }},
        {"teleport", [](Rigidbody& rb) { rb.transform().SetPosition(OnCloth(3, 0)); }},
    };
    for (const Case& c : cases) {
        testsupport::Harness h;
        MakeRoom();
        Rigidbody* rb = MakeBall("Ball", OnCloth(0, 0));
        Step(h, 5);
        rb->Sleep();
        Step(h, 10);
        // Ten steps under gravity and in contact with the cloth must not wake it, otherwise the
        // stroke would not be tested on a sleeping body.
        ASSERT_TRUE(rb->IsSleeping()) << c.name;
        const Vec3 before = rb->position();
        c.stroke(*rb);
        Step(h, 5);
        EXPECT_FALSE(rb->IsSleeping()) << c.name;
        EXPECT_GT(rb->position().x - before.x, 0.05f) << c.name;
        // The object's transform must follow the body after the steps.
        EXPECT_NEAR(rb->transform().position().x, rb->position().x, 1e-5f) << c.name;
    }
}

TEST(Rigidbody, SleepZeroesMotionAndARestingBallFallsAsleepByItself) {
    testsupport::Harness h;
    MakeRoom();
    Rigidbody* rolling = MakeBall("Rolling", OnCloth(-5, 0));
    Rigidbody* spinning = MakeBall("Spinning", OnCloth(5, 0));
    Rigidbody* held = MakeBall("Held", OnCloth(0, 4));
    rolling->SetVelocity(Vec3(8, 0, 0));
    spinning->SetAngularVelocity(Vec3(0, 40, 0)); // about the vertical: only angular drag stops it
    held->SetVelocity(Vec3(0, 0, -5));
    held->Sleep();
    // Sleep clears the velocity at once, before a step runs.
    EXPECT_EQ(held->velocity(), Vec3(0));
    Step(h, 20);
    EXPECT_TRUE(held->IsSleeping());
    EXPECT_NEAR(held->position().z, 4.0f, 1e-4f);
    ASSERT_TRUE(h.RunUntil([&] { return rolling->IsSleeping() && spinning->IsSleeping(); }, 40.0, STEP));
    // Exact equality is meant: falling asleep sets the motion to zero and does not leave a small
    // remainder.
    EXPECT_EQ(rolling->velocity(), Vec3(0));
    EXPECT_EQ(spinning->angularVelocity(), Vec3(0));
    EXPECT_NEAR(rolling->position().y, BALL_RADIUS, 0.02f);
}

// A kinematic body is placed by its transform and has no velocity of its own. Switching the mode
// on must hide the earlier speed of 30, and a speed set during the mode must neither read back nor
// move the body.
TEST(Rigidbody, KinematicBodiesReadZeroVelocityAndFollowTheirTransform) {
    testsupport::Harness h;
    MakeRoom();
    Rigidbody* rb = MakeBall("Parked", OnCloth(0, 0));
    rb->SetVelocity(Vec3(30, 0, 0));
    rb->SetIsKinematic(true);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    rb->SetVelocity(Vec3(5, 0, 0));
    Step(h);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-5f);
    for (int i = 1; i <= 10; ++i) {
        rb->transform().SetPosition(Vec3(i * 0.5f, 2.0f, 0)); // in the air: no gravity either
        Step(h);
        EXPECT_EQ(rb->velocity(), Vec3(0));
        EXPECT_EQ(rb->angularVelocity(), Vec3(0));
        EXPECT_NEAR(rb->position().x, i * 0.5f, 1e-5f);
        EXPECT_NEAR(rb->position().y, 2.0f, 1e-5f);
    }
    EXPECT_FALSE(rb->IsSleeping());
    // Back to dynamic: it falls to the cloth and rests there.
    rb->SetIsKinematic(false);
    // Fifty steps are one second, ample for a drop of 1.65 under the table's gravity and for the
    // bounces to die out.
    Step(h, 50);
    EXPECT_NEAR(rb->position().y, BALL_RADIUS, 0.02f);
}

// A teleport changes the place but keeps the velocity. At speed 5 one step adds 0.1, so the ball
// should be at -9.9 after the first move and at 10.1 after the second.
TEST(Rigidbody, ATransformTeleportOfADynamicBodyReachesTheSimulation) {
    testsupport::Harness h;
    MakeRoom();
    Rigidbody* rb = MakeBall("Ball", OnCloth(0, 0));
    Step(h, 3);
    rb->SetVelocity(Vec3(5, 0, 0));
    rb->gameObject().transform().SetPosition(OnCloth(-10, 3));
    Step(h);
    EXPECT_NEAR(rb->position().x, -10.0f + 0.1f, 0.02f);
    EXPECT_NEAR(rb->position().z, 3.0f, 1e-4f);
    rb->SetPosition(OnCloth(10, -3));
    // Setting the position on the body updates the transform immediately, without waiting for the
    // step.
    EXPECT_NEAR(rb->transform().position().x, 10.0f, 1e-5f);
    Step(h);
    EXPECT_NEAR(rb->position().x, 10.1f, 0.02f);
}

TEST(Rigidbody, TorqueImpulseUsesTheBallsOwnInertia) {
    testsupport::Harness h;
    Physics::SetGravity(Vec3(0));
    Rigidbody* rb = MakeBall("Ball", Vec3(0));
    // With MakeBall's angular drag of 0.7, one step would turn the capped 250 into 246.5 and miss
    // the final check.
    rb->SetAngularDrag(0);
    // A solid sphere has 2/5 of mass times radius squared; at mass 1 that is 0.049, so an impulse
    // of 0.49 must give a spin of 10.
    const float inertia = 0.4f * BALL_RADIUS * BALL_RADIUS;
    EXPECT_NEAR(rb->inertiaTensor().x, inertia, 1e-6f);
    rb->AddTorque(Vec3(0, inertia * 10, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->angularVelocity().y, 10.0f, 1e-3f);
    // This mode ignores inertia and adds 1000 directly, far above the limit set in MakeBall.
    rb->AddTorque(Vec3(0, 1000, 0), ForceMode::VelocityChange);
    Step(h);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 250.0f, 1e-2f); // the cap
}

TEST(Rigidbody, DestroyingBodiesAndCollidersMidPlayLeavesTheWorldSound) {
    testsupport::Harness h;
    MakeRoom();
    Rigidbody* a = MakeBall("A", OnCloth(-1, 0));
    Rigidbody* b = MakeBall("B", OnCloth(0, 0));
    Rigidbody* c = MakeBall("C", OnCloth(3, 0));
    auto* log = b->gameObject().AddComponent<ContactLog>();
    Step(h);
    a->SetVelocity(Vec3(40, 0, 0));
    Step(h, 2);
    // A and B start with a gap of 0.3 and A covers up to 0.8 a step, so they meet within two
    // steps. The touch must be logged once, not once per step.
    ASSERT_EQ(log->Count("enter", "A"), 1);
    Destroy(&a->gameObject());
    // Without its body the ball stays as a fixed obstacle.
    GameObject& cObject = c->gameObject();
    Destroy(c);
    Step(h, 30);
    EXPECT_EQ(cObject.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(Engine::Current().Find("C"), &cObject);
    EXPECT_NEAR(cObject.transform().position().x, 3.0f, 1e-4f);
    // B's centre can get no closer to C than two radii, x = 2.3, with 0.05 allowed for overlap.
    EXPECT_LT(b->position().x, 3.0f - 2 * BALL_RADIUS + 0.05f) << "B stopped by C";
    RaycastHit hit;
    // The ray starts 0.15 outside C's surface and looks away from it, so C cannot be the hit.
    ASSERT_TRUE(Physics::Raycast(OnCloth(2.5f, 0), Vec3(-1, 0, 0), hit)); // B bounced back off C
    EXPECT_EQ(hit.collider->gameObject().name(), "B");
}
