#pragma once

#include "engine/math/Vector.h"

// Rotations in the game's convention: +X right, +Y up, +Z forward; Euler angles in degrees,
// applied z first, then x, then y.
namespace engine::Rotation {

Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles of q in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible;
// identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t); // fraction clamped
Quat Lerp(const Quat& a, const Quat& b, float t);  // fraction clamped, normalised
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b); // degrees
Quat Normalize(const Quat& q);

} // namespace engine::Rotation
