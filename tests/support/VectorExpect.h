/*
 * Compares vectors for GoogleTest. ExpectNear hands Vec3Near to the macro as a predicate
 * formatter, so a failure gets the argument texts as well as their values.
 */
#pragma once

#include "engine/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace testsupport {

// Each component of `a` within `tolerance` of `b`; a failure shows both vectors whole.
inline ::testing::AssertionResult Vec3Near(const char* aText, const char* bText, const char*, const engine::Vec3& a,
                                           const engine::Vec3& b, float tolerance) {
    // The bound is inclusive and holds per axis, not for the distance. A NaN component fails,
    // because comparisons with it are false.
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << aText << " = (" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance << " of " << bText
        << " = (" << b.x << ", " << b.y << ", " << b.z << ")";
    return ::testing::AssertionFailure() << out.str();
}

inline bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A mismatch is recorded without ending the test.
inline void ExpectNear(const engine::Vec3& a, const engine::Vec3& b, float tolerance = 1e-4f) {
    EXPECT_PRED_FORMAT3(Vec3Near, a, b, tolerance);
}

} // namespace testsupport
