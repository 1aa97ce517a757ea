#include "scenes/BallTextures.h"

#include <array>
#include <cmath>
#include <string>

namespace scenes::BallTextures {
namespace {
// 5 x 7 digits, top row first, one bit per column from the left.
constexpr std::array<std::array<uint8_t, 7>, 10> kDigits{{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

bool DigitPixel(int digit, int col, int row) {
    if (col < 0 || col > 4 || row < 0 || row > 6) return false;
    return (kDigits[static_cast<size_t>(digit)][static_cast<size_t>(row)] >> (4 - col)) & 1;
}
} // namespace

engine::Color BallColor(int id) {
    switch (id % 8) {
    case 1:
        return engine::Color(0.98f, 0.80f, 0.10f); // yellow
    case 2:
        return engine::Color(0.10f, 0.25f, 0.80f); // blue
    case 3:
        return engine::Color(0.85f, 0.10f, 0.10f); // red
    case 4:
        return engine::Color(0.45f, 0.15f, 0.60f); // purple
    case 5:
        return engine::Color(0.98f, 0.45f, 0.05f); // orange
    case 6:
        return engine::Color(0.02f, 0.28f, 0.10f); // deep green, to stand out on the cloth
    case 7:
        return engine::Color(0.50f, 0.12f, 0.10f); // maroon
    default:
        return id == 0 ? engine::Color(0.96f, 0.95f, 0.90f) : engine::Color(0.05f, 0.05f, 0.05f);
    }
}

std::shared_ptr<engine::Texture> Make(int id, int width, int height) {
    const engine::Color ivory(0.96f, 0.95f, 0.90f);
    const engine::Color colour = BallColor(id);
    const bool stripe = id >= 9;
    auto tex = std::make_shared<engine::Texture>(width, height, stripe || id == 0 ? ivory : colour);
    if (stripe) {
        // The band covers the middle of the sphere; v runs pole to pole.
        for (int y = height * 3 / 10; y < height * 7 / 10; ++y)
            for (int x = 0; x < width; ++x)
                tex->SetPixel(x, y, colour);
    }
    if (id > 0) {
        const std::string text = std::to_string(id);
        // A large disc and bold digits: from the default camera a ball is only some twenty pixels wide.
        const int discR = height / 5;
        const int scale = std::max(1, discR * 10 / 55);
        const int glyphW = 5 * scale, gap = scale;
        const int textW = static_cast<int>(text.size()) * glyphW + (static_cast<int>(text.size()) - 1) * gap;
        for (int side = 0; side < 2; ++side) {
            const int cx = width / 4 + side * width / 2, cy = height / 2;
            for (int y = -discR; y <= discR; ++y)
                for (int x = -discR * 2; x <= discR * 2; ++x) {
                    // Twice as wide in u: the equirectangular map squeezes u near the equator by half.
                    const float fx = static_cast<float>(x) / 2.0f;
                    if (fx * fx + static_cast<float>(y * y) <= static_cast<float>(discR * discR))
                        tex->SetPixel(cx + x, cy + y, ivory);
                }
            const int left = cx - textW, top = cy + 7 * scale / 2;
            for (size_t c = 0; c < text.size(); ++c) {
                const int digit = text[c] - '0';
                const int gx = left + static_cast<int>(c) * (glyphW + gap) * 2;
                for (int row = 0; row < 7 * scale; ++row)
                    for (int col = 0; col < glyphW * 2; ++col)
                        if (DigitPixel(digit, col / (2 * scale), row / scale))
                            tex->SetPixel(gx + col, top - row, engine::Color(0.05f, 0.05f, 0.05f));
            }
        }
    }
    tex->Apply();
    return tex;
}

} // namespace scenes::BallTextures
