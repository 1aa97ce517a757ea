/*
 * Pins down the maths conventions other code builds on: the order and sign of rotations, clamped
 * fractions, the treatment of tiny or zero vectors, and smoothing towards a target. Rotations are
 * compared through the angle between them or through the vectors they turn, because different
 * Euler angles can describe one rotation. The remaining checks are small worked examples,
 * including inputs that would otherwise divide by zero.
 */
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using testsupport::ExpectNear;

namespace {

// Euler angles turn z first, then x, then y; a positive pitch looks down, a positive yaw turns right.
TEST(Rotation, EulerAnglesApplyZThenXThenY) {
    struct Case {
        Vec3 euler, in, out;
    };
    // The rows with two turns tell the orders apart. For (90, 90, 0), pitch first takes forward to
    // down, where yaw leaves it; yaw first would take it to right, where pitch would leave it.
    const Case cases[] = {
        {{0, 90, 0}, Vectors::Forward, Vectors::Right},  {{90, 0, 0}, Vectors::Forward, Vectors::Down},
        {{0, 0, 90}, Vectors::Right, Vectors::Up},       {{90, 90, 0}, Vectors::Forward, Vectors::Down}, // x before y
        {{0, 90, 90}, Vectors::Up, Vectors::Forward},                                                    // z before y
        {{90, 0, 90}, Vectors::Right, Vectors::Forward},                                                 // z before x
        {{0, -90, 0}, Vectors::Forward, Vectors::Left},
    };
    for (const Case& c : cases) {
        // Names the row in any failure reported inside the loop.
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Rotation::Euler(c.euler) * c.in, c.out);
    }
}

TEST(Rotation, ToEulerRoundTripsInsideZeroTo360AndThroughGimbalLock) {
    // Pitches of 90 and 270 look straight down and up, where yaw and roll turn about the same line
    // and the original angles cannot be told apart.
    const Vec3 angles[] = {{0, 0, 0},   {10, 20, 30},  {350, 45, 0}, {30, 200, 310}, {80, 270, 15}, {285, 10, 170},
                           {90, 30, 0}, {270, 120, 0}, {90, 30, 40}, {0, 359.5f, 0}, {45, 0, 359}};
    for (const Vec3& e : angles) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quat q = Rotation::Euler(e);
        const Vec3 back = Rotation::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_LT(Rotation::Angle(Rotation::Euler(back), q), 0.05f) << "the same rotation";
    }
    ExpectNear(Rotation::ToEuler(Rotation::Euler(10, 20, 30)), Vec3(10, 20, 30), 1e-3f);
    // Negative angles come back in the range from 0 to 360, so -10 returns as 350.
    ExpectNear(Rotation::ToEuler(Rotation::Euler(-10, -20, -30)), Vec3(350, 340, 330), 1e-3f);
}

TEST(Rotation, LookRotationPutsForwardOnZAndKeepsUpUp) {
    // The directions have different lengths, and the result is compared with the normalised one.
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, -0.5f, 2}};
    for (const Vec3& d : dirs) {
        const Quat q = Rotation::LookRotation(d);
        ExpectNear(q * Vectors::Forward, VectorMath::Normalized(d));
        EXPECT_NEAR(glm::dot(q * Vectors::Right, Vectors::Up), 0.0f, 1e-5f) << "no roll";
        EXPECT_GT((q * Vectors::Up).y, 0.0f);
    }
    ExpectNear(Rotation::ToEuler(Rotation::LookRotation(Vectors::Right)), Vec3(0, 90, 0), 1e-3f);
    ExpectNear(Rotation::LookRotation(Vectors::Up) * Vectors::Forward, Vectors::Up); // forward along up still works
    // A zero direction names no rotation and gives the identity.
    EXPECT_EQ(Rotation::LookRotation(Vec3(0)), QuatIdentity);
}

TEST(Interpolation, FractionsClampToZeroOne) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1.0f), 2.0f);
    // Unclamped, the fraction runs on past the end: 2 + 2 * 1.5 = 5.
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    ExpectNear(VectorMath::Lerp(Vec3(0), Vec3(1, 2, 3), 7.0f), Vec3(1, 2, 3));
    // The ends have lengths 1 and 2; the clamped result is the end vector with its full length.
    ExpectNear(VectorMath::Slerp(Vec3(1, 0, 0), Vec3(0, 0, 2), 3.0f), Vec3(0, 0, 2));
    // Half of the quarter turn is 45 degrees, where both parts equal the square root of 0.5.
    ExpectNear(VectorMath::Slerp(Vec3(1, 0, 0), Vec3(0, 0, 1), 0.5f), Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    const Quat a = Rotation::Euler(0, 10, 0), b = Rotation::Euler(0, 80, 0);
    EXPECT_LT(Rotation::Angle(Rotation::Slerp(a, b, 2.0f), b), 0.01f);
    EXPECT_LT(Rotation::Angle(Rotation::Lerp(a, b, -1.0f), a), 0.01f);
    EXPECT_LT(Rotation::Angle(Rotation::Slerp(a, b, 0.5f), Rotation::Euler(0, 45, 0)), 0.01f);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    // A range of no width would divide by zero; it gives 0.
    EXPECT_EQ(Mathf::InverseLerp(1, 1, 5), 0.0f);
}

TEST(VectorMath, ShortVectorsNormaliseToZeroAndZeroAxesProjectToZero) {
    struct Case {
        Vec3 in, out;
    };
    // The cut-off lies between 9e-6 and 2e-5: the shorter vector becomes zero, the longer one
    // still reaches length 1.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{1e-6f, 0, 0}, {0, 0, 0}},   {{0, 9e-6f, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}}, {{0, 3, 4}, {0, 0.6f, 0.8f}},
    };
    for (const Case& c : cases)
        ExpectNear(VectorMath::Normalized(c.in), c.out, 1e-6f);
    ExpectNear(VectorMath::Project(Vec3(3, 4, 5), Vec3(0)), Vec3(0));
    // The axis length must not matter: projecting on (0, 2, 0) keeps y = 4.
    ExpectNear(VectorMath::Project(Vec3(3, 4, 5), Vec3(0, 2, 0)), Vec3(0, 4, 0));
    // The length is 5, so a limit of 2.5 halves every part.
    ExpectNear(VectorMath::ClampMagnitude(Vec3(0, 3, 4), 2.5f), Vec3(0, 1.5f, 2));
    ExpectNear(VectorMath::ClampMagnitude(Vec3(0, 3, 4), 9.0f), Vec3(0, 3, 4));
    ExpectNear(VectorMath::MoveTowards(Vec3(0), Vec3(10, 0, 0), 3.0f), Vec3(3, 0, 0));
    // A step longer than the distance left stops on the target.
    ExpectNear(VectorMath::MoveTowards(Vec3(0), Vec3(1, 0, 0), 3.0f), Vec3(1, 0, 0));
    EXPECT_EQ(Mathf::MoveTowards(5, 4, 3), 4.0f);
    EXPECT_EQ(VectorMath::Angle(Vec3(0), Vec3(1, 0, 0)), 0.0f);
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershootAndAPausedFrameChangesNothing) {
    float v = 0.0f, x = 0.0f;
    for (int i = 0; i < 200; ++i) {
        // The velocity v is carried from call to call, so it must outlive the loop body. 200 steps
        // of 0.02 make 4 seconds, long against the smoothing time of 0.3.
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    float pv = 2.0f;
    // With no time passed, a velocity taken as distance over time would be 0 / 0.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, pv, 0.3f, 0.0f), 3.0f);
    EXPECT_EQ(pv, 2.0f) << "no NaN from a zero frame";
    Vec3 vv(0);
    Vec3 p = VectorMath::SmoothDamp(Vec3(1), Vec3(1), vv, 0.3f, Mathf::Infinity, 0.0f);
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(vv.x));
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
}

} // namespace
