/*
 * Converts between 8-bit colours and six-digit hex text. One direction splits each channel byte
 * into two digits; the other joins digit pairs and scales them to 0..1.
 */
#include "foundation/framework/ColorU.h"

#include "engine/core/Log.h"

#include <cctype>

namespace {
// Accepts both cases and gives 0 to 15, so 'c' becomes 'C' and then 12; -1 marks anything else and
// makes HexToColor give up.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}
} // namespace

std::string ColorU::ColorToHex(const Color32& color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out(6, '0');
    const uint8_t channels[3] = {color.r, color.g, color.b};
    for (int i = 0; i < 3; ++i) {
        out[static_cast<size_t>(2 * i)] = digits[channels[i] >> 4];
        out[static_cast<size_t>(2 * i + 1)] = digits[channels[i] & 0xF];
    }
    return out;
}

engine::Color ColorU::HexToColor(std::string_view hex) {
    float channels[3] = {1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        const int hi = hex.size() >= 2 * i + 2 ? HexDigit(hex[2 * i]) : -1;
        const int lo = hex.size() >= 2 * i + 2 ? HexDigit(hex[2 * i + 1]) : -1;
        if (hi < 0 || lo < 0) {
            engine::Log::Error("[ColorU] \"" + std::string(hex) + "\" is not an RRGGBB colour");
            return engine::Color::White();
        }
        // "80" gives 8 * 16 + 0 = 128, which is stored as about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color(channels[0], channels[1], channels[2], 1.0f);
}
