#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UiMath.h"
#include "engine/ui/UiResources.h"

#include <string>
#include <string_view>
#include <vector>

struct ImFontGlyph;

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Lays out a text with the rich-text tags the screens use: <color=#RRGGBB[AA]> or a colour name,
// <b>, <i>, <size=N>, <sprite=name> (an inline sprite of the UI atlases) and <link="id">.
// Unknown tags stay as written. Positions are in pixels from the block's top-left, y down.
class TextLayout {
public:
    struct Settings {
        float fontSize = 28.0f;
        FontStyle style = FontStyle::Regular;
        bool richText = true;
        bool wrap = true;
        float lineSpacing = 1.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float width = 0.0f; // wrap width and alignment box
        // Atlas searched first for <sprite=name> (a label's inline sprite set); empty: none.
        std::string spriteAtlas;
    };
    struct Glyph {
        const ImFontGlyph* glyph = nullptr; // null for an inline sprite
        const Sprite* sprite = nullptr;
        Vec2 topLeft{0.0f}, bottomRight{0.0f};
        bool hasColor = false;
        Color color;
    };
    struct LinkBox {
        int link;
        Rect box; // y down, like the glyphs
    };

    void Build(std::string_view text, const Settings& settings, UiResources& resources);

    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    const std::vector<LinkBox>& linkBoxes() const { return m_linkBoxes; }
    const std::vector<std::string>& linkIds() const { return m_linkIds; }
    Vec2 size() const { return m_size; }

private:
    struct Item {
        uint32_t codepoint; // 0 for a sprite, '\n' for a break
        const Sprite* sprite;
        const ImFontGlyph* glyph;
        float advance, size, ascent, scale;
        bool hasColor;
        Color color;
        int link;
    };
    void Parse(std::string_view text, const Settings& s, UiResources& res);
    void PlaceLine(size_t begin, size_t end, float lineWidth, const Settings& s, float& y);

    std::vector<Item> m_items;
    std::vector<Glyph> m_glyphs;
    std::vector<LinkBox> m_linkBoxes;
    std::vector<std::string> m_linkIds;
    Vec2 m_size{0.0f};
};

} // namespace engine::ui
