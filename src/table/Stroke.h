#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

#include <vector>

// One stroke of the cue: where it points, how hard, and where the tip meets the ball.
struct Stroke {
    static constexpr float MAX_SPIN = 250.0f;

    engine::Vec3 aim{0.0f, 0.0f, 1.0f}; // flat, unit length
    float power = 1.0f;                 // the cue's force value, 0.01 to 1
    engine::Vec2 tip{0.0f};             // tip offset: x side, y up; scaled by the cue's spin stat
};

// What the cue brings to a stroke.
struct StrokeCue {
    float cuePower = 0.21f;
    float chalkImpulse = 1.0f;
    const engine::AnimationCurve* spinCurve = nullptr; // none reads as 1
    engine::Vec3 right{1.0f, 0.0f, 0.0f};              // the cue's axes: up-down offset spins about right,
    engine::Vec3 up{0.0f, 1.0f, 0.0f};                 // side offset about up
};

struct StrokeLaunch {
    engine::Vec3 velocity{0.0f};
    engine::Vec3 spin{0.0f};
};

// The cue ball's velocity and spin for a stroke; the cue, the aim guide and the computer all strike through it.
StrokeLaunch Launch(const Stroke& stroke, const StrokeCue& cue);

// Smooth through (force, share) points, each key's slope the one between its neighbours.
engine::AnimationCurve SpinCurveThrough(const std::vector<engine::Vec2>& points);
// Spin in step with the ball's speed: the stroke squares the force, the curve takes one power back.
engine::AnimationCurve DefaultSpinCurve();
