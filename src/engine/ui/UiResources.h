#pragma once

#include "engine/core/System.h"
#include "engine/ui/SpriteAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine::ui {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// The UI's one texture: DejaVu Sans at the sizes the screens use, and every sprite atlas, packed
// together so a whole canvas draws from one texture. Built once, on first use. The renderer
// uploads `fontAtlas()` (hand it to ImGui::CreateContext) and re-uploads when `version()` moves.
class UiResources final : public EngineService {
public:
    static constexpr float FONT_SIZES[] = {18.0f, 28.0f, 44.0f, 72.0f};

    UiResources();
    ~UiResources() override;

    // Gets or makes an atlas. Sprites added after the texture is built rebuild it on next use.
    SpriteAtlas& Atlas(std::string_view name);
    const SpriteAtlas* FindAtlas(std::string_view name) const;
    // "atlas/sprite" or a sprite name searched in every atlas.
    const Sprite* FindSprite(std::string_view path) const;
    // RGBA8 pixels, row-major from the top.
    void AddSprite(std::string_view atlas, std::string_view name, int width, int height, std::vector<uint32_t> rgba,
                   Vec4 border = Vec4(0.0f));
    // False (and a log line) when the file is missing or unreadable.
    bool AddSpriteFromPng(std::string_view atlas, std::string_view name, const std::string& path,
                          Vec4 border = Vec4(0.0f));

    void Build();
    bool built() const { return m_built; }
    int version() const { return m_version; }
    // Moves with every build of any atlas: a rebuild frees the glyphs that text layouts made
    // before it point into, so they must be laid out again.
    static uint64_t BuildCount();
    ImFontAtlas& fontAtlas();
    // For holders that may outlive this service (the GL overlay's ImGui context).
    std::shared_ptr<ImFontAtlas> sharedFontAtlas() {
        Build();
        return m_atlas;
    }
    // The closest baked font at or above `size` (the largest when none is).
    ImFont* Font(FontStyle style, float size);
    Vec2 whiteUv();

private:
    struct PendingSprite {
        std::string atlas, name;
        int width, height;
        std::vector<uint32_t> rgba;
        Vec4 border;
        int rect = -1, greyRect = -1;
    };
    void AddBuiltinSprites();

    std::shared_ptr<ImFontAtlas> m_atlas;
    std::deque<SpriteAtlas> m_atlases;
    std::vector<PendingSprite> m_sprites;
    ImFont* m_fonts[4][std::size(FONT_SIZES)] = {};
    bool m_built = false;
    int m_version = 0;
};

} // namespace engine::ui
