/*
 * Checks the vector maths that predicts how a ball leaves a contact, and the geometry helpers for
 * boxes, cylinders and rays around a table. Contact tests hand PredictContact a velocity and a
 * surface normal and read two results: the returned velocity of the moving ball and, through a
 * reference, the velocity given to whatever was hit. The frame tests place scaled and turned boxes
 * and compare against hand-worked positions. The cast tests come closest to real use: a small
 * physics scene is built first, then a sphere is swept through it and the prediction follows from
 * the collider it meets.
 */
#include "table/VectorOperator.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;
using testsupport::ExpectNear;

namespace {

// Needs a vector of non-zero length, since normalizing zero divides by zero; the velocities and
// cut angles used here keep clear of that.
Vec3 Unit(Vec3 v) {
    return glm::normalize(v);
}

} // namespace

TEST(VectorOperatorTest, HeadOnBallContactPassesTheWholeSpeed) {
    // Starts at a value no contact would give, so the check below proves that hit is overwritten
    // rather than added to.
    Vec3 hit(9, 9, 9);
    const Vec3 v(10, 0, 0);
    const Vec3 result = VectorOperator::PredictContact(v, {Vec3(-1, 0, 0), true, false}, hit, 0.0f);
    ExpectNear(result, {0, 0, 0});
    // Flattened onto the table, keeping the speed along the line of centres.
    ExpectNear(hit, {10, 0, 0}, 1e-3f);
}

// With equal masses the struck ball takes the speed along the line of centres and the cue ball
// keeps the rest. At 30 degrees hit is (9, 0, -5.196) and cue is (3, 0, 5.196): their dot product
// is 0 and the squared speeds, 108 and 36, add up to 144, which is 12 squared.
TEST(VectorOperatorTest, GlancingBallContactSplitsAtRightAngles) {
    for (float cutDeg : {10.0f, 30.0f, 45.0f, 70.0f}) {
        const float a = cutDeg * engine::Mathf::Deg2Rad;
        const Vec3 v(12, 0, 0);
        // The normal points from the struck ball back towards the cue ball, so its x is negative
        // and the struck ball leaves along -n.
        const Vec3 n(-std::cos(a), 0, std::sin(a));
        Vec3 hit(0.0f);
        const Vec3 cue = VectorOperator::PredictContact(v, {n, true, false}, hit, 0.0f);
        EXPECT_NEAR(glm::dot(cue, hit), 0.0f, 1e-3f) << cutDeg;
        EXPECT_NEAR(glm::dot(cue, cue) + glm::dot(hit, hit), 144.0f, 1e-2f) << cutDeg;
        ExpectNear(Unit(hit), -n, 1e-4f);
    }
}

// The weight k is written by hand for each row, so the test doesn't borrow the spin formula it is
// checking.
struct CushionCase {
    Vec3 velocity;
    float spin;
    float k; // blend weight towards the cushion line
};

class VectorOperatorCushionTest : public ::testing::TestWithParam<CushionCase> {};

TEST_P(VectorOperatorCushionTest, ReflectsAndBendsBySpin) {
    const CushionCase& c = GetParam();
    const Vec3 n(0, 0, -1); // a cushion along X at +Z, facing the table
    Vec3 hit(1, 2, 3);
    const Vec3 result = VectorOperator::PredictContact(c.velocity, {n, false, true}, hit, c.spin);
    ExpectNear(hit, {0, 0, 0});
    // The normal lies along Z, so a plain mirror only flips z; y is left at zero because cushion
    // results stay flat.
    const Vec3 reflected(c.velocity.x, 0, -c.velocity.z);
    Vec3 u(-n.z, 0, n.x);
    // Points the cushion line the way the ball is already travelling, so a positive k always bends
    // the path forwards along the cushion.
    if (glm::dot(u, Unit(c.velocity)) < 0) u = -u;
    const Vec3 r = Unit(reflected);
    // Blends from the mirrored direction r towards u, then restores the speed. For velocity (3, 0,
    // 4) and k 0.35, r is (0.6, 0, -0.8), the blend is (0.74, 0, -0.52) and the result about
    // (4.09, 0, -2.87). A negative k pushes the path away from the cushion line instead.
    const Vec3 expected = Unit((u - r) * c.k + r) * glm::length(c.velocity);
    ExpectNear(result, expected, 1e-3f);
    EXPECT_NEAR(glm::length(result), glm::length(c.velocity), 1e-3f);
    EXPECT_EQ(result.y, 0.0f);
}

// The same spin gives 0.35 or -1 depending on which way the ball runs along the cushion, and
// reversing both spin and x gives the same weight again. Spin 0.5 gives 0.175, half of the full
// 0.35.
INSTANTIATE_TEST_SUITE_P(SpinTable, VectorOperatorCushionTest,
                         ::testing::Values(CushionCase{{3, 0, 4}, 0.0f, 0.0f}, CushionCase{{-3, 0, 4}, 0.0f, 0.0f},
                                           CushionCase{{3, 0, 4}, 1.0f, 0.35f}, CushionCase{{-3, 0, 4}, 1.0f, -1.0f},
                                           CushionCase{{3, 0, 4}, -1.0f, -1.0f}, CushionCase{{-3, 0, 4}, -1.0f, 0.35f},
                                           CushionCase{{3, 0, 4}, 0.5f, 0.175f}));

TEST(VectorOperatorTest, PlainReflectionAndTheVerticalComponent) {
    Vec3 hit(0.0f);
    const Vec3 v(3, 1, 4);
    const Vec3 n(0, 0, -1);
    ExpectNear(VectorOperator::PredictContact(v, {n, false, false}, hit, 0.0f), {3, 1, -4});
    // The cushion flag drops the vertical part but keeps the full speed, so the flat result has
    // length sqrt(26), about 5.1, and not the 5 of its horizontal part alone.
    const Vec3 flat = VectorOperator::PredictContact(v, {n, false, true}, hit, 0.0f);
    EXPECT_EQ(flat.y, 0.0f);
    EXPECT_NEAR(glm::length(flat), glm::length(v), 1e-4f);
}

TEST(VectorOperatorTest, WallContactBendsBySpinAroundTheVertical) {
    const Vec3 v(3, 0, 4);
    const Vec3 n(0, 0, -1);
    ExpectNear(VectorOperator::PredictWallContact(v, n, 0.0f), {3, 0, -4});
    // Spin is passed as 50 here, not within -1 to 1 as for cushions. The check asks only that
    // opposite spins part by more than 0.1 in x, so which side each one bends to is not pinned
    // down.
    const Vec3 left = VectorOperator::PredictWallContact(v, n, 50.0f);
    const Vec3 right = VectorOperator::PredictWallContact(v, n, -50.0f);
    EXPECT_NEAR(glm::length(left), 5.0f, 1e-4f);
    EXPECT_GT(std::fabs(left.x - right.x), 0.1f);
}

TEST(VectorOperatorTest, ProjectionsOntoTheTable) {
    // The flag asks for the original length to be kept. A purely vertical vector has no horizontal
    // direction to stretch, and must give zero rather than a division by zero.
    ExpectNear(VectorOperator::getProjectXZ({0, 5, 0}, true), {0, 0, 0});
    ExpectNear(VectorOperator::getProjectXZ({3, 7, 4}, false), {3, 0, 4});
    const Vec3 kept = VectorOperator::getProjectXZ({3, 7, 4}, true);
    EXPECT_NEAR(glm::length(kept), std::sqrt(74.0f), 1e-4f);
    ExpectNear(VectorOperator::getPerpendicularXZ({1, 0, 0}), {0, 0, 1});
    ExpectNear(VectorOperator::getPerpendicularToVector({1, 0, 0}, {2, 3, 0}), {0, 3, 0});
    // A zero direction has nothing to remove, so the second vector comes back unchanged.
    ExpectNear(VectorOperator::getPerpendicularToVector({0, 0, 0}, {2, 3, 0}), {2, 3, 0});
    // Takes out the part of the velocity along the normal, which is what the moving ball keeps
    // after striking another.
    ExpectNear(VectorOperator::getBallVelocity({4, 0, 4}, {-1, 0, 0}), {0, 0, 4});
    ExpectNear(VectorOperator::getRayPoint(engine::Ray{{0, 0, 0}, {1, 0, 0}}, {3, 0, 4}), {3, 0, 0});
    EXPECT_FLOAT_EQ(VectorOperator::getRayDistance(engine::Ray{{0, 0, 0}, {1, 0, 0}}, {3, 0, 4}), 4.0f);
}

class VectorOperatorFrameTest : public ::testing::Test {
protected:
    // Hands back only the transform; yaw is in degrees around the vertical axis.
    engine::Transform& Box(Vec3 position, Vec3 scale, float yawDeg = 0.0f) {
        auto* go = engine::GameObject::Create("box");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(scale);
        go->transform().SetEulerAngles({0, yawDeg, 0});
        return go->transform();
    }
    testsupport::Harness harness;
};

TEST_F(VectorOperatorFrameTest, LocalAndWorldPositionsIgnoreScale) {
    engine::Transform& box = Box({1, 0, 2}, {4, 4, 4}, 90.0f);
    // The world offset is 3 along Z. Had the scale of 4 been applied, the local x would be -0.75
    // and not -3.
    const Vec3 l = VectorOperator::getLocalPosition(box, {1, 0, 5});
    ExpectNear(l, {-3, 0, 0}); // yaw 90: the box's right is world -Z
    ExpectNear(VectorOperator::getWordPosition(box, l), {1, 0, 5});
}

TEST_F(VectorOperatorFrameTest, SphereInCubeAndItsGrownForm) {
    engine::Transform& box = Box({0, 0, 0}, {2, 2, 2});
    // The box reaches 1 from its centre. A positive radius needs the whole sphere inside: 0.5 +
    // 0.5 just fits, 0.6 + 0.5 does not.
    EXPECT_TRUE(VectorOperator::sphereInCube({0.5f, 0, 0}, 0.5f, box));
    EXPECT_FALSE(VectorOperator::sphereInCube({0.6f, 0, 0}, 0.5f, box));
    // Negative radius: centre within the box grown by |radius| (touching it).
    EXPECT_TRUE(VectorOperator::sphereInCube({1.3f, 0, 0}, -0.35f, box));
    // The grown limit is 1 + 0.35 = 1.35, between the two centres tried.
    EXPECT_FALSE(VectorOperator::sphereInCube({1.4f, 0, 0}, -0.35f, box));
}

TEST_F(VectorOperatorFrameTest, MoveBallInQuadClampsToTheArea) {
    engine::Transform& area = Box({0, 0, 0}, {10, 2, 6});
    const float r = 0.35f;
    struct Case {
        Vec3 finger;
        Vec3 expected;
    };
    // The area reaches 5 in x and 3 in z, so a ball of radius 0.35 stops at 4.65 and 2.65. Only a
    // finger inside the area also sets the height.
    const Case cases[] = {
        {{2, 0.5f, 1}, {2, 0.5f, 1}},         // inside: goes there
        {{7, 0.5f, 1}, {5 - r, 0.9f, 1}},     // beyond +X: along that edge, height kept
        {{-7, 0.5f, -2}, {-5 + r, 0.9f, -2}}, // beyond -X
        {{1, 0.5f, 4}, {1, 0.9f, 3 - r}},     // beyond +Z
        {{8, 0.5f, 5}, {-1, 0.9f, -1}},       // beyond a corner: stays
        {{1, 3.0f, 0}, {1, 0.9f, -3 + r}},    // above the area: the Z branch (areas are built tall)
    };
    for (const Case& c : cases) {
        // Reset for every case, so the corner case can show that the start position is left alone.
        Vec3 position(-1, 0.9f, -1);
        VectorOperator::MoveBallInQuad(area, r, c.finger, position);
        ExpectNear(position, c.expected);
    }
}

// Unlike MoveBallInQuad, being outside on two sides at once corrects both axes in a single call.
TEST_F(VectorOperatorFrameTest, KeepInCubePullsTheSphereBackInside) {
    engine::Transform& area = Box({0, 0, 0}, {10, 2, 6});
    engine::Transform& ball = Box({6, 0, -4}, {1, 1, 1});
    VectorOperator::KeepInCube(area, 0.35f, ball);
    ExpectNear(ball.position(), {5 - 0.35f, 0, -3 + 0.35f});
}

// Overlap is enough; one box need not contain the other. Half sizes of 1 and 1 meet at a distance
// of 2, so 1.5 passes, and a small box wholly inside counts too.
TEST_F(VectorOperatorFrameTest, CubeInCube) {
    engine::Transform& a = Box({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(VectorOperator::cubeInCube(a, Box({1.5f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(VectorOperator::cubeInCube(a, Box({10, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(VectorOperator::cubeInCube(a, Box({0, 0, 0}, {0.5f, 0.5f, 0.5f})));
    EXPECT_FALSE(VectorOperator::cubeInCube(a, Box({2.5f, 2.5f, 0}, {2, 2, 2})));
}

TEST_F(VectorOperatorFrameTest, CylindricalAngles) {
    engine::Transform& c = Box({0, 0, 0}, {2, 1, 2});
    EXPECT_NEAR(VectorOperator::localCylindricalAngle(c, {0, 0, 5}), 0.0f, 1e-3f);
    EXPECT_NEAR(VectorOperator::localCylindricalAngle(c, {0, -5, 0}), -90.0f, 1e-3f);
    // The first part is the length 5 with x included, and the angle is acos(4/5), about 36.87
    // degrees.
    ExpectNear(VectorOperator::localCylindricalPosition(c, {3, 0, 4}), {5, std::acos(0.8f) * 57.29578f, 0}, 1e-2f);
    EXPECT_TRUE(VectorOperator::pointInAngle({0, 1, 1}, c, 0, 90));
    EXPECT_FALSE(VectorOperator::pointInAngle({0, -1, 1}, c, 0, 90));
    // The cylinder's radius is 1, half its scale. The sphere only has to reach it: 1.2 - 0.3 is
    // inside, 1.4 - 0.3 is not.
    EXPECT_TRUE(VectorOperator::sphereInCylindr({0, 0, 1.2f}, 0.3f, c, -10, 10));
    EXPECT_FALSE(VectorOperator::sphereInCylindr({0, 0, 1.4f}, 0.3f, c, -10, 10));
}

TEST_F(VectorOperatorFrameTest, KeepToFaceCarriesTheObjectRigidly) {
    engine::Transform& keeper = Box({0, 0, 0}, {1, 1, 1});
    engine::Transform& kept = Box({0, 0, 1}, {1, 1, 1});
    // Both are read as the old face and overwritten with the new one, so a caller can pass them
    // again on the next call.
    Vec3 normal(0, 0, 1), point(0, 0, 0);
    VectorOperator::keepToFace(kept, keeper, normal, point, Vec3(1, 0, 0), Vec3(5, 0, 0), Vec3(0, 1, 0));
    ExpectNear(point, {5, 0, 0});
    ExpectNear(normal, {-1, 0, 0});
    // The kept object was one unit in front of the keeper; the keeper now faces -X.
    ExpectNear(kept.position(), {4, 0, 0}, 1e-3f);
    // The object must not be left attached to the keeper once it has been moved.
    EXPECT_EQ(kept.parent(), nullptr);
}

class VectorOperatorCastTest : public ::testing::Test {
protected:
    VectorOperatorCastTest() {
        harness.engine().Service<engine::PhysicsWorld>();
        harness.engine().layers().SetName(8, "Ball");
        harness.engine().layers().SetName(11, "Wall");
        auto* target = engine::GameObject::Create("Target Ball");
        target->SetLayer(8);
        target->transform().SetPosition({4, 0.35f, 0});
        target->transform().SetLocalScale(Vec3(0.7f));
        ball = target->AddComponent<engine::SphereCollider>();
        // Without gravity the ball stays at height 0.35 through the frame stepped below, level
        // with the casts.
        target->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* wall = engine::GameObject::Create("Cushion");
        wall->SetLayer(11);
        wall->transform().SetPosition({0, 0.35f, 6});
        cushion = wall->AddComponent<engine::BoxCollider>();
        cushion->SetSize({40, 2, 1});
        harness.StepFrames(1);
    }
    testsupport::Harness harness;
    engine::SphereCollider* ball = nullptr;
    engine::BoxCollider* cushion = nullptr;
    // The bits must match the layer numbers set in the constructor, or the casts pass through the
    // target.
    const uint32_t mask = (1u << 8) | (1u << 11);
};

TEST_F(VectorOperatorCastTest, PredictsFromTheFirstThingInThePath) {
    Vec3 hit(7, 7, 7);
    engine::Collider* collider = nullptr;
    const Vec3 afterBall =
        VectorOperator::getBallVelocity(0.35f, {10, 0, 0}, {0, 0.35f, 0}, mask, 20, hit, collider, 0.0f);
    EXPECT_EQ(collider, ball);
    ExpectNear(afterBall, {0, 0, 0}, 1e-3f);
    ExpectNear(hit, {10, 0, 0}, 1e-2f);

    // The cushion's near face is at z 5.5, so the sphere's centre stops at 5.15, about 6.44 along
    // its path and well within the reach of 20.
    const Vec3 afterCushion =
        VectorOperator::getBallVelocity(0.35f, {3, 0, 4}, {-3, 0.35f, 0}, mask, 20, hit, collider, 0.0f);
    EXPECT_EQ(collider, cushion);
    ExpectNear(afterCushion, {3, 0, -4}, 1e-3f);
    ExpectNear(hit, {0, 0, 0});

    // A miss must leave hit as it was while clearing collider, so callers should test collider
    // before they use hit.
    hit = Vec3(7, 7, 7);
    const Vec3 nothing =
        VectorOperator::getBallVelocity(0.35f, {-10, 0, 0}, {-3, 0.35f, 0}, mask, 20, hit, collider, 0.0f);
    EXPECT_EQ(collider, nullptr);
    ExpectNear(nothing, {0, 0, 0});
    ExpectNear(hit, {7, 7, 7});
    // Out of reach counts as no hit.
    VectorOperator::getBallVelocity(0.35f, {10, 0, 0}, {0, 0.35f, 0}, mask, 1.0f, hit, collider, 0.0f);
    EXPECT_EQ(collider, nullptr);
    EXPECT_EQ(VectorOperator::getBallWallVelocity(0.35f, {0, 0, 5}, {-3, 0.35f, 0}, mask, 20, 0.0f), Vec3(0, 0, -5));
}
