#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

// An 8-bit colour (0..255 per channel).
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Colours to and from "RRGGBB" text.
class ColorU {
public:
    // Red, green and blue as two upper-case hex digits each; alpha is dropped.
    static std::string ColorToHex(const Color32& color);
    // The first six characters as red, green and blue, alpha 1. A text that does not start with six
    // hex digits logs an error and gives white.
    static engine::Color HexToColor(std::string_view hex);
};

class ColorExtensions {
public:
    static std::string ToHex(const Color32& color) { return ColorU::ColorToHex(color); }
};
