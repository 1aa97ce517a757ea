#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace Korvane::Core::Animation {

// A vector made of three curves over time.
class AnimationAxis {
public:
    engine::AnimationCurve xAxis, yAxis, zAxis;

    // Each axis a constant 1: two keys, both at time 1.
    AnimationAxis();
    AnimationAxis(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);

    engine::Vec3 Vector3(float time) const;
    static float Duration(const engine::AnimationCurve& curve);
    float MaxDuration() const;
};

} // namespace Korvane::Core::Animation
