#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace testsupport {

// A frame read back from the GL window, for checks by region.
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows bottom-up, like the canvas
    engine::Color At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return engine::Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    // Fraction of the pixels of a canvas rectangle that pass a test.
    template <class F> float Share(engine::Vec2 lo, engine::Vec2 hi, F test) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x, ++all)
                hits += test(At(x, y)) ? 1 : 0;
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
};

inline bool NearColor(const engine::Color& a, const engine::Color& b, float tol = 0.08f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

} // namespace testsupport
