#pragma once

#include "engine/math/Color.h"
#include "engine/render/RenderVersion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from the bottom up as GL reads them.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::White());

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Bump after SetPixel calls so the GPU copy is refreshed.
    void Apply() { m_version = NextRenderVersion(); }
    uint64_t version() const { return m_version; }

    bool repeat = true;
    bool smooth = true;

    // PNG, JPG or TGA; null with a log line when the file is missing or unreadable.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> Solid(Color c);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    uint64_t m_version = NextRenderVersion();
};

} // namespace engine
