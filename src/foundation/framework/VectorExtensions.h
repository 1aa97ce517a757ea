#pragma once

#include "engine/math/Vector.h"

#include <cmath>

class VectorExtensions {
public:
    // The sum of the components is not a number: a component is NaN, or opposite infinities meet.
    static bool isNaN(const engine::Vec2& v) { return std::isnan(v.x + v.y); }
    static bool isNaN(const engine::Vec3& v) { return std::isnan(v.x + v.y + v.z); }
    static bool isNaN(const engine::Vec4& v) { return std::isnan(v.x + v.y + v.z + v.w); }
};
