/*
 * Vector helpers for lengths, products, projections and movement, many of them counterparts of the
 * scalar ones in Mathf. Short operations are inline, while the angle, arc and damping functions
 * are only declared here.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace engine::VectorMath {

// Slerp() uses the same cutoff to decide whether a vector has a direction, so its results agree
// with Normalized().
inline constexpr float kNormalizeEpsilon = 1e-5f;

inline float Magnitude(const Vec3& v) { return glm::length(v); }
// Saves the square root; compare it with squared limits.
inline float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
// Vectors shorter than 1e-5 normalise to zero rather than to NaN.
inline Vec3 Normalized(const Vec3& v) {
    const float m = glm::length(v);
    return m > kNormalizeEpsilon ? v / m : Vec3(0.0f);
}
inline Vec2 Normalized(const Vec2& v) {
    const float m = glm::length(v);
    return m > kNormalizeEpsilon ? v / m : Vec2(0.0f);
}
inline Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    const float sqr = glm::dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return Vec3(0.0f);
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) scales by 6 / 4 and gives (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / sqr);
}
// For a zero normal Project() returns zero, so v comes back unchanged.
inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - Project(v, planeNormal); }
inline Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    const float sqr = glm::dot(v, v);
    // Comparing squares leaves the root for vectors that are too long. With a limit of 2.5, (3, 4,
    // 0) is halved to (1.5, 2, 0).
    if (sqr > maxLength * maxLength && sqr > 0.0f) return v * (maxLength / std::sqrt(sqr));
    return v;
}
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test still matters for a negative maxDelta, where the first test fails and d / dist
    // would be NaN.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
// The normal must have unit length. (1, -1, 0) reflected off Up becomes (1, 1, 0).
inline Vec3 Reflect(const Vec3& dir, const Vec3& normal) { return dir - 2.0f * glm::dot(dir, normal) * normal; }
// Unsigned angle in degrees; 0 when either vector is too short to have a direction.
float Angle(const Vec3& from, const Vec3& to);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// Spherical interpolation of directions and magnitudes, fraction clamped.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
// Velocity is read and rewritten on each moving step, so every independent motion needs its own
// variable.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

} // namespace engine::VectorMath
