/*
 * Checks the launch arithmetic alone, with no table or physics: a Stroke and a StrokeCue go into
 * Launch, and a velocity and a spin come out. The expected numbers are worked out by hand from
 * force, cue power, chalk and tip offset.
 */
#include "table/Stroke.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

using engine::Vec2;
using engine::Vec3;
namespace VM = engine::VectorMath;

TEST(StrokeLaunch, SpeedFollowsForcePowerAndChalkAndAnOffCentreHitLosesUpToAQuarter) {
    struct Case {
        float power, cuePower, impulse;
        Vec2 tip;
        float speed;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 1.0f, {0.0f, 0.0f}, 84.0f},   // 168 x 0.5
        {0.5f, 0.5f, 1.2f, {0.0f, 0.0f}, 50.4f},   // the chalk's impulse multiplies
        {1.0f, 0.5f, 1.0f, {0.1f, 0.0f}, 75.6f},   // 0.9 of the straight stroke
        {1.0f, 0.5f, 1.0f, {0.0f, -0.25f}, 63.0f}, // a quarter off: the floor of 0.75
        {1.0f, 0.5f, 1.0f, {0.6f, 0.8f}, 63.0f},   // further off stays at the floor
    };
    // The direction is checked as well: an off-centre tip may cost speed but must not turn the
    // shot.
    for (const Case& c : cases) {
        Stroke s;
        s.aim = Vec3(0.0f, 0.0f, 1.0f);
        s.power = c.power;
        s.tip = c.tip;
        StrokeCue cue;
        cue.cuePower = c.cuePower;
        cue.chalkImpulse = c.impulse;
        const StrokeLaunch launch = Launch(s, cue);
        EXPECT_NEAR(VM::Magnitude(launch.velocity), c.speed, 1e-3f) << c.power << " " << c.tip.x << "," << c.tip.y;
        EXPECT_NEAR(VM::Angle(launch.velocity, s.aim), 0.0f, 1e-3f);
    }
}

// Each tip axis is tried alone, so a mixed-up axis or sign shows at once.
TEST(StrokeLaunch, UpDownOffsetSpinsAboutTheCuesRightAndSideOffsetAboutItsUp) {
    Stroke s;
    s.power = 0.5f;
    StrokeCue cue;
    cue.right = Vec3(1.0f, 0.0f, 0.0f);
    cue.up = Vec3(0.0f, 1.0f, 0.0f);
    const engine::AnimationCurve curve = engine::AnimationCurve::Constant(0.0f, 1.0f, 2.0f);
    // The cue keeps only a pointer, so the curve has to outlive the calls.
    cue.spinCurve = &curve;
    s.tip = Vec2(0.0f, 0.4f);
    // curve 2 x force squared 0.25 x 250 x 0.4
    EXPECT_NEAR(Launch(s, cue).spin.x, 50.0f, 1e-3f);
    s.tip = Vec2(0.4f, 0.0f);
    EXPECT_NEAR(Launch(s, cue).spin.y, -50.0f, 1e-3f);
    // Without a curve the share is 1.
    cue.spinCurve = nullptr;
    // Half of the value above, as the curve's 2 is gone: 0.25 x 250 x 0.4 = 25.
    EXPECT_NEAR(Launch(s, cue).spin.y, -25.0f, 1e-3f);
}
