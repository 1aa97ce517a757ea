/*
 * Converts between quaternions, Euler angles, axes and directions, and interpolates or limits
 * turns. Angles are degrees at the interface and radians inside the glm calls. The direction-based
 * builders return identity when a direction they need is too short to normalise.
 */
#include "engine/math/Rotation.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::Rotation {

Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = VectorMath::Normalized(axis);
    if (n == Vec3(0.0f)) return QuatIdentity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quat Euler(const Vec3& d) {
    // The rightmost factor acts first. ToEuler() reads matrix elements that match this product, so
    // the two must change together.
    return AngleAxis(d.y, Vectors::Up) * AngleAxis(d.x, Vectors::Right) * AngleAxis(d.z, Vectors::Forward);
}

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign, so -90 needs the added 360 to become 270. A tiny negative can round up
    // to exactly 360, which the last check turns into 0.
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

Vec3 ToEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // R = Ry * Rx * Rz; element (1,2) of R is -sin(x).
    const glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    // Near a pitch of 90 degrees up or down, cos(x) nears zero and both atan2 calls below would
    // lose their arguments.
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(Mathf::Clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        x = sx > 0.0f ? Mathf::PI / 2.0f : -Mathf::PI / 2.0f;
        // Only the combined turn of y and z can be recovered here. With z = 0 the first column is
        // (cos y, 0, -sin y).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = VectorMath::Normalized(forward);
    if (f == Vec3(0.0f)) return QuatIdentity;
    // The operand order matters: up cross forward gives +X, and swapping them would mirror the
    // basis.
    Vec3 r = glm::cross(up, f);
    if (VectorMath::SqrMagnitude(r) < 1e-12f) {
        // Forward parallel to up: pick any right vector.
        r = glm::cross(std::fabs(f.y) < 0.999f ? Vectors::Up : Vectors::Right, f);
    }
    r = glm::normalize(r);
    // Recomputed so the three axes are perpendicular even when the given up is not.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = VectorMath::Normalized(from);
    const Vec3 b = VectorMath::Normalized(to);
    if (a == Vec3(0.0f) || b == Vec3(0.0f)) return QuatIdentity;
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return QuatIdentity;
    // Opposite vectors have no usable cross product, so this makes a half turn about any
    // perpendicular axis; Up replaces Right when a lies along X.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Vectors::Right, a);
        if (VectorMath::SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vectors::Up, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    const Vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) is a multiple of the half-angle quaternion, so normalising is enough.
    // At 90 degrees, (1, axis) becomes (0.707, 0.707 * axis).
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping the sign blends along the shorter way.
    Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                               a.z + (bb.z - a.z) * t));
}

float Angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles below about 0.16 degrees count as 0, which makes RotateTowards() land exactly on its
    // target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees left and a limit of 30, the fraction is 1/3. The zero check above protects
    // this division.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Normalize(const Quat& q) {
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : QuatIdentity;
}

} // namespace engine::Rotation
