#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace engine::ui {

// A label in DejaVu Sans with the game's rich-text tags. The layout is cached and rebuilt only
// when the text, the settings or the rectangle change.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 28.0f;
    FontStyle fontStyle = FontStyle::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    // Shrinks (or grows) the size within [minSize, maxSize] to the largest that fits the rectangle.
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 40.0f;
    // Inline sprite set: <sprite=name> looks in this atlas first.
    std::string spriteAtlas;

    void SetText(std::string_view value) {
        if (text != value) text.assign(value);
    }
    // The size used by the last layout (differs from fontSize with best fit).
    float appliedSize();
    const TextLayout& layout();

    // Index of the link under a canvas point, or -1; its identifier.
    int FindLinkAt(Vec2 canvasPoint);
    const std::string& LinkId(int index);

    void Draw(UiDrawContext& ctx) override;
    Vec2 PreferredSize(float widthLimit) override;

private:
    void Refresh(float width, float height);
    TextLayout::Settings SettingsFor(float size, float width) const;

    TextLayout m_layout;
    TextLayout m_measure;
    TextLayout::Settings m_measured;
    std::string m_measuredText;
    bool m_measureValid = false;
    // The atlas builds each layout was made under.
    uint64_t m_measuredAtlas = 0, m_builtAtlas = 0;
    std::string m_builtText;
    TextLayout::Settings m_built;
    float m_builtHeight = -1.0f;
    bool m_builtBestFit = false;
    float m_appliedSize = 0.0f;
    bool m_valid = false;
};

} // namespace engine::ui
