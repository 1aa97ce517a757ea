/*
 * Collects sprite pixels and packs them with the fonts into one ImGui atlas texture. Adding a
 * sprite registers it and keeps its pixels, but marks the texture stale; the getters for the
 * atlas, fonts and white pixel call Build, which repacks everything from the kept pixels and
 * writes fresh UVs into the sprites. UVs and font pointers taken before a rebuild no longer hold
 * afterwards. FindSprite builds nothing, so it may return a sprite whose UVs are not filled in
 * yet.
 */
#include "engine/ui/UiResources.h"

#include "engine/core/Log.h"
#include "engine/ui/BuiltinSprites.h"

#include <imgui.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

namespace engine::ui {

namespace {
// Indexed by FontStyle, so the order must match that enum.
constexpr const char* FONT_FILES[4] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
};
// Latin-1 covers the four languages; plus dashes, curly quotes, bullet, ellipsis and the euro.
constexpr ImWchar GLYPH_RANGES[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2018, 0x201E, 0x2022,
                                    0x2022, 0x2026, 0x2026, 0x20AC, 0x20AC, 0};

// Red sits in the low byte and alpha is kept. Opaque red 0xFF0000FF gives 0.299 * 255 = 76 (0x4C),
// so 0xFF4C4C4C.
uint32_t Grey(uint32_t rgba) {
    const float r = static_cast<float>(rgba & 0xFF), g = static_cast<float>((rgba >> 8) & 0xFF),
                b = static_cast<float>((rgba >> 16) & 0xFF);
    const auto l = static_cast<uint32_t>(std::clamp(0.299f * r + 0.587f * g + 0.114f * b, 0.0f, 255.0f));
    return (rgba & 0xFF000000u) | (l << 16) | (l << 8) | l;
}

// Copies a sprite into its padded rectangle, repeating the edge pixels into the padding so
// bilinear sampling never bleeds in a neighbour.
void Blit(uint32_t* tex, int texWidth, const ImFontAtlasCustomRect& r, const std::vector<uint32_t>& px, int w, int h,
          bool grey) {
    for (int y = -1; y <= h; ++y) {
        const int sy = std::clamp(y, 0, h - 1);
        // Points at the first real pixel of the row, one in from the rectangle's edge, so row[-1]
        // and row[w] are the padding columns.
        uint32_t* row = tex + static_cast<size_t>(r.Y + 1 + y) * texWidth + r.X + 1;
        for (int x = -1; x <= w; ++x) {
            const uint32_t p = px[static_cast<size_t>(sy) * w + std::clamp(x, 0, w - 1)];
            row[x] = grey ? Grey(p) : p;
        }
    }
}
} // namespace

UiResources::UiResources() : m_atlas(std::make_shared<ImFontAtlas>()) {
    AddBuiltinSprites();
}
UiResources::~UiResources() = default;

SpriteAtlas& UiResources::Atlas(std::string_view name) {
    for (SpriteAtlas& a : m_atlases)
        if (a.name() == name) return a;
    // The deque keeps references to earlier atlases valid when another is appended; a vector would
    // not.
    return m_atlases.emplace_back(std::string(name));
}

const SpriteAtlas* UiResources::FindAtlas(std::string_view name) const {
    for (const SpriteAtlas& a : m_atlases)
        if (a.name() == name) return &a;
    return nullptr;
}

const Sprite* UiResources::FindSprite(std::string_view path) const {
    // Only the first slash splits, and a named atlas that lacks the sprite ends the search; the
    // others are not tried.
    if (const size_t slash = path.find('/'); slash != std::string_view::npos) {
        const SpriteAtlas* a = FindAtlas(path.substr(0, slash));
        return a ? a->Find(path.substr(slash + 1)) : nullptr;
    }
    // With no atlas named, the earliest created atlas that has the sprite wins.
    for (const SpriteAtlas& a : m_atlases)
        if (const Sprite* s = a.Find(path)) return s;
    return nullptr;
}

void UiResources::AddSprite(std::string_view atlas, std::string_view name, int width, int height,
                            std::vector<uint32_t> rgba, Vec4 border) {
    // Blit indexes the pixels by width and height without checks, so a buffer of the wrong length
    // must be stopped here.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height) {
        Log::Warning("[UiResources] Sprite " + std::string(name) + " has no valid pixels; skipped");
        return;
    }
    Sprite& s = Atlas(atlas).Add(std::string(name));
    s.size = Vec2(static_cast<float>(width), static_cast<float>(height));
    s.border = border;
    m_sprites.push_back({std::string(atlas), std::string(name), width, height, std::move(rgba), border});
    m_built = false;
}

bool UiResources::AddSpriteFromPng(std::string_view atlas, std::string_view name, const std::string& path,
                                   Vec4 border) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb return four channels whatever the file holds, which the 4 bytes per
    // pixel copied below depend on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("[UiResources] Cannot read sprite image " + path);
        return false;
    }
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    std::memcpy(px.data(), data, px.size() * 4);
    stbi_image_free(data);
    AddSprite(atlas, name, w, h, std::move(px), border);
    return true;
}

namespace {
std::atomic<uint64_t> s_buildCount{0};
} // namespace

void UiResources::Build() {
    if (m_built) return;
    ImFontAtlas& atlas = *m_atlas;
    // Drops the old fonts, rectangles and pixels, so every m_fonts entry is refilled below and
    // every sprite is packed again.
    atlas.Clear();
    for (int style = 0; style < 4; ++style) {
        const bool haveFile = std::filesystem::exists(FONT_FILES[style]);
        if (!haveFile) Log::Warning(std::string("[UiResources] Font missing: ") + FONT_FILES[style]);
        for (size_t i = 0; i < std::size(FONT_SIZES); ++i) {
            // The largest size only for the upright faces: titles and counters.
            if (style >= 2 && i + 1 == std::size(FONT_SIZES)) {
                // Slot i - 1 was filled on the previous pass, so an italic request for 72 gets the
                // 44 font and no slot stays null.
                m_fonts[style][i] = m_fonts[style][i - 1];
                continue;
            }
            ImFontConfig cfg;
            cfg.OversampleH = 1;
            cfg.OversampleV = 1;
            cfg.PixelSnapH = true;
            cfg.SizePixels = FONT_SIZES[i];
            m_fonts[style][i] = haveFile
                                    ? atlas.AddFontFromFileTTF(FONT_FILES[style], FONT_SIZES[i], &cfg, GLYPH_RANGES)
                                    : atlas.AddFontDefault(&cfg);
        }
    }
    // Each sprite is packed twice, in colour and in grey, with one pixel of padding per side. Only
    // the indices are kept, since positions exist after atlas.Build().
    for (PendingSprite& p : m_sprites) {
        p.rect = atlas.AddCustomRectRegular(p.width + 2, p.height + 2);
        p.greyRect = atlas.AddCustomRectRegular(p.width + 2, p.height + 2);
    }
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    atlas.Build();
    unsigned char* pixels = nullptr;
    int texW = 0, texH = 0;
    // The atlas owns this buffer; the sprites are written straight into it, so that must happen
    // before the texture is uploaded.
    atlas.GetTexDataAsRGBA32(&pixels, &texW, &texH);
    auto* tex = reinterpret_cast<uint32_t*>(pixels);
    const Vec2 texel(1.0f / static_cast<float>(texW), 1.0f / static_cast<float>(texH));
    for (const PendingSprite& p : m_sprites) {
        const ImFontAtlasCustomRect& r = *atlas.GetCustomRectByIndex(p.rect);
        const ImFontAtlasCustomRect& g = *atlas.GetCustomRectByIndex(p.greyRect);
        Blit(tex, texW, r, p.rgba, p.width, p.height, false);
        Blit(tex, texW, g, p.rgba, p.width, p.height, true);
        Sprite& s = Atlas(p.atlas).Add(p.name);
        const Vec2 size(static_cast<float>(p.width), static_cast<float>(p.height));
        // The +1 skips the padding: a 32 pixel wide sprite packed at X = 10 in a 512 wide texture
        // spans u from 11/512 to 43/512.
        s.uv0 = Vec2(r.X + 1, r.Y + 1) * texel;
        s.uv1 = s.uv0 + size * texel;
        s.greyUv0 = Vec2(g.X + 1, g.Y + 1) * texel;
        s.greyUv1 = s.greyUv0 + size * texel;
    }
    m_built = true;
    // The GL overlay compares this number with the one it last uploaded; without the step a
    // rebuilt texture would not reach the GPU.
    ++m_version;
    s_buildCount.fetch_add(1, std::memory_order_relaxed);
}

uint64_t UiResources::BuildCount() {
    return s_buildCount.load(std::memory_order_relaxed);
}

ImFontAtlas& UiResources::fontAtlas() {
    Build();
    return *m_atlas;
}

ImFont* UiResources::Font(FontStyle style, float size) {
    Build();
    const auto s = static_cast<size_t>(style);
    // FONT_SIZES ascends, so the first match is the closest: 20 gives the 28 font, 18 gives 18,
    // and 100 falls through to 72.
    for (size_t i = 0; i < std::size(FONT_SIZES); ++i)
        if (FONT_SIZES[i] >= size) return m_fonts[s][i];
    return m_fonts[s][std::size(FONT_SIZES) - 1];
}

Vec2 UiResources::whiteUv() {
    Build();
    return Vec2(m_atlas->TexUvWhitePixel.x, m_atlas->TexUvWhitePixel.y);
}

// Run from the constructor, which puts the "UI" atlas first in the order that unqualified sprite
// names are searched.
void UiResources::AddBuiltinSprites() {
    for (BuiltinSprite& b : MakeBuiltinSprites())
        AddSprite("UI", b.name, b.width, b.height, std::move(b.rgba), b.border);
}

} // namespace engine::ui
