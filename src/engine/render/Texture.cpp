/*
 * Holds pixels in memory as four bytes each, row after row, and fills them from a colour or an
 * image file. Colours are converted to bytes on writing and back on reading.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
uint8_t ToByte(float v) {
    // Adding a half rounds to the nearest byte: 0.5 becomes 127.5, then 128. Clamping first keeps
    // the result within 0 to 255.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

Texture::Texture(int width, int height, Color fill)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4) {
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = ToByte(fill.r);
        m_pixels[i + 1] = ToByte(fill.g);
        m_pixels[i + 2] = ToByte(fill.b);
        m_pixels[i + 3] = ToByte(fill.a);
    }
}

void Texture::SetPixel(int x, int y, Color c) {
    // Writes outside the picture are dropped, while GetPixel clamps to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    m_pixels[i] = ToByte(c.r);
    m_pixels[i + 1] = ToByte(c.g);
    m_pixels[i + 2] = ToByte(c.b);
    m_pixels[i + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);
    // The last argument asks for four channels whatever the file holds, so the data matches the
    // size of m_pixels in the copy below.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("[Texture] can't read '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h);
    std::memcpy(t->m_pixels.data(), data, t->m_pixels.size());
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(Color c) {
    return std::make_shared<Texture>(1, 1, c);
}

} // namespace engine
