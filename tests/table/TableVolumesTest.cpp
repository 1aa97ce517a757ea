/*
 * Tests two table volumes with fakes in place of the cue controller and the balls: one pushes
 * balls out of its space, the other hides a ball's reflection while the ball is inside. Bodies are
 * put where needed, the harness steps the engine, and positions or flags are compared. Gravity is
 * off for these balls, so any movement comes from the volume or from the test.
 */
#include "table/BallCheckers.h"
#include "table/BallConfiguration.h"
#include "table/ReflactionChecker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using engine::Vec3;

namespace {

constexpr float R = 0.35f;

// The two lists run in parallel: entry i of each describes the same ball, so both must be filled
// to the same length before the engine steps.
struct FakeCueController : BallsInPlaySource {
    std::vector<engine::Rigidbody*> bodies;
    std::vector<bool> out;
    int ballsInPlayCount() const override { return static_cast<int>(bodies.size()); }
    engine::Rigidbody* BallInPlayBody(int i) const override { return bodies[static_cast<std::size_t>(i)]; }
    bool BallInPlayIsOut(int i) const override { return out[static_cast<std::size_t>(i)]; }
    float ballRadius() const override { return R; }
};

class FakeBall : public engine::Behaviour, public BallReflection {
public:
    bool IsOut() const override { return isOut; }
    bool HasReflection() const override { return true; }
    void SetReflectionVisible(bool visible) override { reflectionVisible = visible; }
    bool isOut = false;
    // Starts visible, so a false value proves that the volume has acted.
    bool reflectionVisible = true;
};

class TableVolumesTest : public ::testing::Test {
protected:
    // Asks for the physics world before the first body or collider is made.
    TableVolumesTest() { harness.engine().Service<engine::PhysicsWorld>(); }

    engine::Rigidbody* Ball(const Vec3& at) {
        auto* go = engine::GameObject::Create("Ball");
        go->transform().SetPosition(at);
        // Scale 0.7 times collider radius 0.5 gives the radius of 0.35 that the fake cue reports.
        go->transform().SetLocalScale(Vec3(2 * R));
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        return body;
    }

    testsupport::Harness harness;
};

} // namespace

// The volume is 2 deep, so its faces lie at z -1 and 1. Four balls cover the cases: partly inside,
// touching from behind, inside but potted, and out of reach.
TEST_F(TableVolumesTest, CheckerPushesTouchingBallsOutThroughItsForwardFace) {
    auto* volume = engine::GameObject::Create("Checker");
    volume->transform().SetPosition(Vec3(0, R, 0));
    volume->transform().SetLocalScale(Vec3(2, 1, 2));
    auto* checker = volume->AddComponent<BallCheckers>();
    FakeCueController cue;
    checker->cueController = &cue;

    engine::Rigidbody* halfIn = Ball(Vec3(0.3f, R, 1.0f));
    // The centre is 0.3 behind the back face, less than the radius of 0.35.
    engine::Rigidbody* touching = Ball(Vec3(0, R, -1.3f)); // within r of the back face
    engine::Rigidbody* potted = Ball(Vec3(0, R, 0.5f));
    engine::Rigidbody* clear = Ball(Vec3(3, R, 0));
    cue.bodies = {halfIn, touching, potted, clear};
    cue.out = {false, false, true, false};

    // Stops once the first ball is out or just after one check interval. The result is not used,
    // as the positions below tell whether the push came: z 1.3535 for the first ball and 1.3765
    // for the one behind.
    harness.RunUntil([&] { return halfIn->position().z > 1.2f; }, BallCheckers::CHECK_INTERVAL + 0.02);
    // 1 % beyond the touching distance r + S/2.
    EXPECT_NEAR(halfIn->position().z, 1.0f + (R - 1.0f + 1.0f) * 1.01f, 1e-4f);
    EXPECT_NEAR(halfIn->position().x, 0.3f, 1e-5f);
    // Out through the forward face even from behind.
    EXPECT_NEAR(touching->position().z, -1.3f + (R + 1.3f + 1.0f) * 1.01f, 1e-4f);
    // It lies in the middle of the volume, so only its out flag keeps it in place.
    EXPECT_NEAR(potted->position().z, 0.5f, 1e-5f);
    EXPECT_NEAR(clear->position().x, 3.0f, 1e-5f);
}

TEST_F(TableVolumesTest, CheckerWithoutCueControllerDoesNothing) {
    auto* volume = engine::GameObject::Create("Checker");
    volume->transform().SetLocalScale(Vec3(2, 2, 2));
    volume->AddComponent<BallCheckers>();
    // Placed at the very centre, where a push would be sure to show.
    engine::Rigidbody* ball = Ball(Vec3(0, 0, 0));
    harness.StepFrames(30);
    EXPECT_EQ(ball->position(), Vec3(0.0f));
}

TEST_F(TableVolumesTest, ReflectionHidesInsideAndReturnsOnlyForBallsInPlay) {
    auto* volume = engine::GameObject::Create("Reflection Volume");
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(2, 2, 2));
    box->SetIsTrigger(true);
    volume->AddComponent<ReflactionChecker>();

    engine::Rigidbody* body = Ball(Vec3(5, 0, 0));
    auto* ball = body->gameObject().AddComponent<FakeBall>();
    // The ball starts outside, so moving it in later is a real entry into the trigger.
    harness.StepFrames(2);
    body->SetPosition(Vec3(0, 0, 0));
    harness.StepFrames(3);
    EXPECT_FALSE(ball->reflectionVisible);
    body->SetPosition(Vec3(5, 0, 0));
    harness.StepFrames(3);
    EXPECT_TRUE(ball->reflectionVisible);

    body->SetPosition(Vec3(0, 0, 0));
    harness.StepFrames(3);
    // Set while the ball is inside and already hidden, so leaving must not bring the reflection
    // back.
    ball->isOut = true;
    body->SetPosition(Vec3(5, 0, 0));
    harness.StepFrames(3);
    EXPECT_FALSE(ball->reflectionVisible);
}

// A default-made configuration has to hold an empty name.
TEST(BallConfigurationTest, HoldsItsTemplateName) {
    EXPECT_EQ(BallConfiguration("Ball (3)").ball(), "Ball (3)");
    EXPECT_TRUE(BallConfiguration().ball().empty());
}
