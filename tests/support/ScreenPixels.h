#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A frame read back from the GL window (rows bottom-up, like the canvas), for checks by region.
struct ScreenPixels {
    int width = 1280, height = 720;
    std::vector<uint8_t> rgba;

    engine::Color At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return engine::Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    // The share of the pixels of [x0, x1) x [y0, y1), origin bottom left, that pass `test`.
    template <class F> float Share(int x0, int y0, int x1, int y1, F test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                hits += test(At(x, y)) ? 1 : 0;
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    // The same for a canvas rectangle from its low to its high corner.
    template <class F> float Share(engine::Vec2 lo, engine::Vec2 hi, F test) const {
        return Share(static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y),
                     test);
    }
};

inline bool NearColor(const engine::Color& a, const engine::Color& b, float tol = 0.08f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

// A pixel test for Share: near `want`.
inline auto NearColor(engine::Color want, float tolerance = 0.05f) {
    return [=](const engine::Color& p) { return NearColor(p, want, tolerance); };
}

// <build>/test-artifacts, from the test program at <build>/tests/<folder>/<program>.
inline std::string ArtifactsDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir =
        (ec ? std::filesystem::temp_directory_path() : exe.parent_path().parent_path().parent_path()) / "test-artifacts";
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

} // namespace testsupport
