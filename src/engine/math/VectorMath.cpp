/*
 * Measures angles between vectors, interpolates along arcs and eases a point towards a target.
 * Slerp() gets its angle from Angle() and turns the direction with Rotation::AngleAxis().
 * SmoothDamp() follows the scalar version in Mathf but works on whole vectors, so its limits act
 * on length and not on single components.
 */
#include "engine/math/VectorMath.h"

#include "engine/math/Rotation.h"

namespace engine::VectorMath {

float Angle(const Vec3& from, const Vec3& to) {
    const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float unsignedAngle = Angle(from, to);
    // From Forward to Right about Up gives +90. A zero dot product counts as positive.
    const float sign = Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
    return unsignedAngle * sign;
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Mathf::Clamp01(t);
    const float ma = Magnitude(a);
    const float mb = Magnitude(b);
    // A vector this short has no direction to turn, so the blend is a straight line.
    if (ma < kNormalizeEpsilon || mb < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    const Vec3 na = a / ma;
    const Vec3 nb = b / mb;
    const float angle = Angle(na, nb);
    Vec3 dir;
    // Nearly parallel directions give a cross product too short for a reliable axis.
    if (angle < 1e-3f) {
        dir = Normalized(LerpUnclamped(na, nb, t));
    } else if (angle > 179.999f) {
        // Opposite directions: turn about any axis perpendicular to a.
        Vec3 axis = Cross(na, Vectors::Up);
        if (SqrMagnitude(axis) < 1e-6f) axis = Cross(na, Vectors::Right);
        dir = Rotation::AngleAxis(180.0f * t, Normalized(axis)) * na;
    } else {
        dir = Rotation::AngleAxis(angle * t, Normalized(Cross(na, nb))) * na;
    }
    // Length is blended apart from direction: halfway between lengths 2 and 4 it is 3.
    return dir * Mathf::LerpUnclamped(ma, mb, t);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    const Vec3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    const Vec3 clampedTarget = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vec3 output = clampedTarget + (change + temp) * exp;
    // A positive dot product means the step went past the target: from 0 towards 10, an output of
    // 10.5 gives 10 * 0.5. Snapping to the target also makes the velocity zero.
    if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

} // namespace engine::VectorMath
