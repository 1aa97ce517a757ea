#pragma once

#include "engine/math/Color.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace servicestest {

// A 1280x720 frame read back from the offscreen window, rows bottom-up like the canvas.
struct Pixels {
    int width = 1280, height = 720;
    std::vector<uint8_t> rgba;
    engine::Color At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return engine::Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    // The fraction of a rectangle's pixels that pass `test`.
    template <class F> float Share(int x0, int y0, int x1, int y1, F test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                hits += test(At(x, y)) ? 1 : 0;
        return all ? static_cast<float>(hits) / all : 0.0f;
    }
};

inline auto Near(engine::Color want, float tol = 0.06f) {
    return [=](const engine::Color& p) {
        return std::abs(p.r - want.r) < tol && std::abs(p.g - want.g) < tol && std::abs(p.b - want.b) < tol;
    };
}

// <build>/test-artifacts, where the pictures are kept for a person to look at.
inline std::string ArtifactsDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec); // <build>/tests/services/<test>
    const auto dir = (ec ? std::filesystem::temp_directory_path() : exe.parent_path().parent_path().parent_path()) /
                     "test-artifacts";
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

} // namespace servicestest
