#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {

struct BuiltinSprite {
    std::string name;
    int width, height;
    std::vector<uint32_t> rgba;
    Vec4 border;
};

// The shapes every screen needs, drawn at start-up into the "UI" atlas: "White", "Rounded"
// (sliced panel), "Circle", "Ring", "Check", "Star" and "Arrow".
std::vector<BuiltinSprite> MakeBuiltinSprites();

} // namespace engine::ui
