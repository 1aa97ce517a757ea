#pragma once

#include "engine/math/Vector.h"

#include <string>

namespace engine::ui {

// A named rectangle of the UI texture. UVs follow the texture (v grows downwards); each sprite
// also has a greyscale copy so images can turn grey without a shader.
struct Sprite {
    std::string name;
    Vec2 uv0{0.0f}, uv1{0.0f};
    Vec2 greyUv0{0.0f}, greyUv1{0.0f};
    Vec2 size{0.0f};   // pixels
    Vec4 border{0.0f}; // pixels kept unscaled when sliced: left, bottom, right, top
};

} // namespace engine::ui
