/*
 * Samples three independent curves at one time to form a vector, and reports how long the longest
 * of them lasts.
 */
#include "foundation/framework/AnimationAxis.h"

#include <algorithm>

namespace Korvane::Core::Animation {

namespace {
engine::AnimationCurve ConstantOne() {
    return engine::AnimationCurve({engine::Keyframe(1.0f, 1.0f), engine::Keyframe(1.0f, 1.0f)});
}
} // namespace

AnimationAxis::AnimationAxis() : xAxis(ConstantOne()), yAxis(ConstantOne()), zAxis(ConstantOne()) {}

AnimationAxis::AnimationAxis(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z)
    : xAxis(std::move(x)), yAxis(std::move(y)), zAxis(std::move(z)) {}

engine::Vec3 AnimationAxis::Vector3(float time) const {
    return engine::Vec3(xAxis.Evaluate(time), yAxis.Evaluate(time), zAxis.Evaluate(time));
}

float AnimationAxis::Duration(const engine::AnimationCurve& curve) {
    return curve.length() > 0 ? curve.keys().back().time : 0.0f;
}

float AnimationAxis::MaxDuration() const {
    return std::max({Duration(xAxis), Duration(yAxis), Duration(zAxis)});
}

} // namespace Korvane::Core::Animation
