/*
 * Turns a stroke into the cue ball's starting velocity and spin, and builds the curve that scales
 * the spin by force.
 */
#include "table/Stroke.h"

#include "boot/Consts.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <utility>

using engine::Mathf::Clamp;

StrokeLaunch Launch(const Stroke& s, const StrokeCue& cue) {
    StrokeLaunch out;
    // An off-centre hit loses some of the cue's push, down to three quarters.
    const float offset = Clamp(1.0f - std::hypot(s.tip.x, s.tip.y), 0.75f, 1.0f);
    out.velocity = s.aim * (offset * Consts::MAX_BALL_VELOCITY * s.power) * cue.cuePower * cue.chalkImpulse;
    // With the default curve at power 0.5 this gives 2.1, and 2.1 * 0.25 is 0.525, half the 1.05
    // of full power.
    const float curve = cue.spinCurve && cue.spinCurve->length() > 0 ? cue.spinCurve->Evaluate(s.power) : 1.0f;
    out.spin =
        curve * s.power * s.power * Stroke::MAX_SPIN * (Clamp(s.tip.y, -1.0f, 1.0f) * cue.right - s.tip.x * cue.up);
    return out;
}

engine::AnimationCurve SpinCurveThrough(const std::vector<engine::Vec2>& points) {
    std::vector<engine::Keyframe> keys;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        // An end key stands in for its missing neighbour. The key at 0.2 gets (3.0 - 10.5) / (0.35
        // - 0.1) = -30; neighbours with equal x give a flat slope.
        const engine::Vec2& a = points[i > 0 ? i - 1 : i];
        const engine::Vec2& b = points[i + 1 < n ? i + 1 : i];
        const float slope = b.x > a.x ? (b.y - a.y) / (b.x - a.x) : 0.0f;
        keys.emplace_back(points[i].x, points[i].y, slope, slope);
    }
    return engine::AnimationCurve(std::move(keys));
}

engine::AnimationCurve DefaultSpinCurve() {
    return SpinCurveThrough({{0.1f, 10.5f}, {0.2f, 5.25f}, {0.35f, 3.0f}, {0.5f, 2.1f}, {0.75f, 1.4f}, {1.0f, 1.05f}});
}
