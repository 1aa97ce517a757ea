/*
 * Draws a label from a cached layout and answers size and link queries. Draw, appliedSize,
 * FindLinkAt and LinkId all go through layout(), which calls Refresh with the current rectangle
 * and rebuilds only on a change. PreferredSize keeps a second layout of its own, so measuring
 * under another width leaves the drawn one alone.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiResources.h"

#include <imgui.h>

namespace engine::ui {

namespace {
// Each field of Settings is compared; one added there must be added here and in SettingsFor, or
// changing it would leave the old layout in use.
bool Same(const TextLayout::Settings& a, const TextLayout::Settings& b) {
    return a.fontSize == b.fontSize && a.style == b.style && a.richText == b.richText && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing && a.alignment == b.alignment && a.width == b.width &&
           a.spriteAtlas == b.spriteAtlas;
}
} // namespace

TextLayout::Settings Text::SettingsFor(float size, float width) const {
    TextLayout::Settings s;
    s.fontSize = size;
    s.style = fontStyle;
    s.richText = richText;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.width = width;
    s.spriteAtlas = spriteAtlas;
    return s;
}

void Text::Refresh(float width, float height) {
    const TextLayout::Settings want = SettingsFor(fontSize, width);
    // The key holds the requested fontSize, not the fitted one. Height counts only with best fit,
    // since building a layout uses the width alone.
    if (m_valid && Same(want, m_built) && m_builtText == text && m_builtBestFit == bestFit &&
        (!bestFit || m_builtHeight == height) && m_builtAtlas == UiResources::BuildCount())
        return;
    UiResources& res = Engine::Current().Service<UiResources>();
    float size = fontSize;
    if (bestFit) {
        // Largest whole size that fits; sizes are tried by bisection.
        int lo = static_cast<int>(minSize), hi = static_cast<int>(maxSize);
        int best = lo;
        // With sizes 10 to 40 and 22 the largest that fits, this tries 25, 17, 21, 23 and 22. If
        // nothing fits, best stays at the minimum.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            m_layout.Build(text, SettingsFor(static_cast<float>(mid), width), res);
            const Vec2 sz = m_layout.size();
            if (sz.y <= height && (wrap || sz.x <= width)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    // The last size tried may have been too large, so the chosen one is built again.
    m_layout.Build(text, SettingsFor(size, width), res);
    m_appliedSize = size;
    m_built = want;
    m_builtText = text;
    m_builtHeight = height;
    m_builtBestFit = bestFit;
    m_builtAtlas = UiResources::BuildCount();
    m_valid = true;
}

const TextLayout& Text::layout() {
    const Rect& r = rectTransform().rect();
    Refresh(r.width, r.height);
    return m_layout;
}

float Text::appliedSize() {
    layout();
    return m_appliedSize;
}

void Text::Draw(UiDrawContext& ctx) {
    const Rect& r = rectTransform().rect();
    const TextLayout& l = layout();
    const Color base = DrawColor();
    // 0, 1 or 2 for upper, middle or lower. With a height of 100 and 40 of text, the block starts
    // 0, 30 or 60 below the top edge.
    const float row = static_cast<float>(static_cast<int>(alignment) / 3);
    const float top = r.y + r.height - (r.height - l.size().y) * 0.5f * row;
    const float left = r.x;
    for (const TextLayout::Glyph& g : l.glyphs()) {
        // A tag's colour replaces the base colour but keeps the tint and the base alpha, so a
        // lower alpha fades tagged text as well.
        Color c =
            g.hasColor ? Color(g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * base.a) : base;
        Vec2 uv0, uv1;
        if (g.sprite) {
            uv0 = g.sprite->uv0;
            uv1 = g.sprite->uv1;
            // Inline sprites keep their own colours unless a colour tag says otherwise.
            if (!g.hasColor) c = Color(tint.r, tint.g, tint.b, base.a);
        } else {
            uv0 = Vec2(g.glyph->U0, g.glyph->V0);
            uv1 = Vec2(g.glyph->U1, g.glyph->V1);
        }
        // Layout y runs down and canvas y up, so the glyph's bottom gives the lower edge.
        const Rect q =
            Rect::MinMax({left + g.topLeft.x, top - g.bottomRight.y}, {left + g.bottomRight.x, top - g.topLeft.y});
        ctx.RectQuad(rectTransform(), q, uv0, uv1, ToImColor(c));
    }
}

// Measures at fontSize even with best fit; without wrapping the limit is dropped and the natural
// width is returned.
Vec2 Text::PreferredSize(float widthLimit) {
    // Layout groups ask every pass; measure again only when something changed.
    const TextLayout::Settings want = SettingsFor(fontSize, wrap ? widthLimit : 0.0f);
    if (!m_measureValid || !Same(want, m_measured) || m_measuredText != text ||
        m_measuredAtlas != UiResources::BuildCount()) {
        m_measure.Build(text, want, Engine::Current().Service<UiResources>());
        m_measured = want;
        m_measuredText = text;
        m_measuredAtlas = UiResources::BuildCount();
        m_measureValid = true;
    }
    return m_measure.size();
}

int Text::FindLinkAt(Vec2 canvasPoint) {
    const Rect& r = rectTransform().rect();
    const TextLayout& l = layout();
    const Vec2 local = rectTransform().CanvasToLocal(canvasPoint);
    const float row = static_cast<float>(static_cast<int>(alignment) / 3);
    // Must match the placement in Draw, or clicks would miss the drawn links.
    const float top = r.y + r.height - (r.height - l.size().y) * 0.5f * row;
    const Vec2 p(local.x - r.x, top - local.y);
    for (const TextLayout::LinkBox& b : l.linkBoxes())
        if (b.box.Contains(p)) return b.link;
    return -1;
}

const std::string& Text::LinkId(int index) {
    // Static, so that a reference can be returned for an index out of range.
    static const std::string EMPTY;
    const auto& ids = layout().linkIds();
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(index)] : EMPTY;
}

} // namespace engine::ui
