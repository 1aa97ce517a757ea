#pragma once

#include "engine/math/Vector.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace apptest {

// A saved screenshot; screen points count y from the bottom, the file's rows run from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::array<int, 3> At(float sx, float sy) const {
        const int x = std::clamp(static_cast<int>(sx), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(sy), 0, height - 1);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    std::array<int, 3> At(engine::Vec2 p) const { return At(p.x, p.y); }
};

// The PNG at `path`; empty (with a failure) when it can't be read.
inline Picture LoadPicture(const std::string& path) {
    Picture pic;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &n, 4);
    EXPECT_NE(data, nullptr) << path;
    if (!data) return pic;
    pic.rgba.assign(data, data + static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
    stbi_image_free(data);
    return pic;
}

inline bool IsCloth(const std::array<int, 3>& c) {
    return c[1] > 90 && c[1] > c[0] * 2 && c[1] > c[2] + 30;
}

inline int Brightness(const std::array<int, 3>& c) {
    return c[0] + c[1] + c[2];
}

} // namespace apptest
