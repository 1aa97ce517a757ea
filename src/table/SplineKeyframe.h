#pragma once

#include "engine/math/Vector.h"

// One key of a pocket path: a distance along the path and the point there.
class SplineKeyframe {
public:
    SplineKeyframe() = default;
    SplineKeyframe(float t, float x, float y, float z)
        : time(t), valueX(x), valueY(y), valueZ(z), valueVector(x, y, z) {}
    SplineKeyframe(float t, float x, float y, float z, float in, float out)
        : time(t), valueX(x), valueY(y), valueZ(z), valueVector(x, y, z), inTangent(in), outTangent(out) {}
    SplineKeyframe(float t, const engine::Vec3& v) : SplineKeyframe(t, v.x, v.y, v.z) {}
    SplineKeyframe(float t, const engine::Vec3& v, float in, float out) : SplineKeyframe(t, v.x, v.y, v.z, in, out) {}

    // Plain fields: writing one leaves the others as they were.
    float time = 0.0f;
    float valueX = 0.0f;
    float valueY = 0.0f;
    float valueZ = 0.0f;
    engine::Vec3 valueVector{0.0f};
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    int tangentMode = 0;
};
