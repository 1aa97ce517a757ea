/*
 * Turns tagged text into positioned glyphs, link boxes and a block size. Build first has Parse
 * flatten the text into items, one per character or inline sprite, each carrying the size, colour
 * and link in force at that point. It then cuts the items into lines by width and line breaks and
 * hands each range to PlaceLine, which aligns it, emits the glyphs and moves y down. The results
 * point at font glyphs and sprites held elsewhere, so a layout is usable only as long as those
 * exist.
 */
#include "engine/ui/TextLayout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace engine::ui {

namespace {
bool ParseHex(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    uint32_t v = 0;
    const auto r = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) return false;
    // Six digits get an opaque alpha: FF8000 becomes FF8000FF, read as 255, 128, 0, 255.
    if (hex.size() == 6) v = (v << 8) | 0xFF;
    out = Color::FromBytes((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}

bool ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') return ParseHex(v.substr(1), out);
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 12> NAMES{{{"red", {1, 0, 0}},
                                                  {"green", {0, 0.5f, 0}},
                                                  {"lime", {0, 1, 0}},
                                                  {"blue", {0, 0, 1}},
                                                  {"white", {1, 1, 1}},
                                                  {"black", {0, 0, 0}},
                                                  {"yellow", {1, 0.92f, 0.016f}},
                                                  {"orange", {1, 0.65f, 0}},
                                                  {"grey", {0.5f, 0.5f, 0.5f}},
                                                  {"gray", {0.5f, 0.5f, 0.5f}},
                                                  {"cyan", {0, 1, 1}},
                                                  {"magenta", {1, 0, 1}}}};
    for (const Named& n : NAMES)
        if (n.name == v) {
            out = n.color;
            return true;
        }
    return false;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The value of "key=value" when the tag starts with key (and '=' follows), else empty.
bool TagValue(std::string_view tag, std::string_view key, std::string_view& value) {
    if (tag.substr(0, key.size()) != key) return false;
    std::string_view rest = tag.substr(key.size());
    // The '=' must follow at once: with key "sprite", the tag "sprite name=x" fails here and is
    // matched by its own longer key.
    if (rest.empty() || rest[0] != '=') return false;
    value = Unquote(rest.substr(1));
    return true;
}

uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    unsigned int c = 0;
    const int n = ImTextCharFromUtf8(&c, s.data() + i, s.data() + s.size());
    // Moves on by at least one byte, as the loop in Parse would otherwise never end on input that
    // decodes to nothing.
    i += n > 0 ? static_cast<size_t>(n) : 1;
    return c;
}

// Fixed-size stack for nested tags. Popping an empty one does nothing, so a stray closing tag has
// no effect.
template <class T, size_t N> struct SmallStack {
    std::array<T, N> data{};
    size_t count = 0;
    void Push(const T& v) {
        if (count < N) data[count++] = v;
    }
    void Pop() {
        if (count > 0) --count;
    }
    const T* Top() const { return count ? &data[count - 1] : nullptr; }
};
} // namespace

void TextLayout::Parse(std::string_view text, const Settings& s, UiResources& res) {
    m_items.clear();
    m_linkIds.clear();
    SmallStack<Color, 16> colors;
    SmallStack<float, 16> sizes;
    SmallStack<int, 8> links;
    int bold = 0, italic = 0;
    const auto addChar = [&](uint32_t c) {
        const float size = sizes.Top() ? *sizes.Top() : s.fontSize;
        const bool isBold = bold > 0 || s.style == FontStyle::Bold || s.style == FontStyle::BoldItalic;
        const bool isItalic = italic > 0 || s.style == FontStyle::Italic || s.style == FontStyle::BoldItalic;
        // Relies on FontStyle being numbered so that 1 is bold, 2 italic and 3 both.
        const auto style = static_cast<FontStyle>((isBold ? 1 : 0) + (isItalic ? 2 : 0));
        ImFont* font = res.Font(style, size);
        // Brings the font's metrics to the wanted size: 28 from a font of size 32 gives 0.875.
        const float scale = size / font->FontSize;
        Item it{c,
                nullptr,
                nullptr,
                0.0f,
                size,
                font->Ascent * scale,
                scale,
                colors.Top() != nullptr,
                colors.Top() ? *colors.Top() : Color(),
                links.Top() ? *links.Top() : -1};
        if (c != '\n') {
            it.glyph = font->FindGlyph(static_cast<ImWchar>(c));
            it.advance = it.glyph ? it.glyph->AdvanceX * scale : 0.0f;
        }
        m_items.push_back(it);
    };
    size_t i = 0;
    while (i < text.size()) {
        if (s.richText && text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                std::string_view v;
                bool known = true;
                Color c;
                if (tag == "b")
                    ++bold;
                else if (tag == "/b")
                    bold = std::max(0, bold - 1);
                else if (tag == "i")
                    ++italic;
                else if (tag == "/i")
                    italic = std::max(0, italic - 1);
                else if (tag == "/color")
                    colors.Pop();
                else if (tag == "/size")
                    sizes.Pop();
                else if (tag == "/link")
                    links.Pop();
                else if (TagValue(tag, "color", v) && ParseColor(v, c))
                    colors.Push(c);
                else if (TagValue(tag, "size", v)) {
                    float sz = 0;
                    const auto r = std::from_chars(v.data(), v.data() + v.size(), sz);
                    if (r.ec == std::errc() && sz > 0)
                        sizes.Push(sz);
                    else
                        known = false;
                } else if (TagValue(tag, "link", v)) {
                    links.Push(static_cast<int>(m_linkIds.size()));
                    m_linkIds.emplace_back(v);
                } else if (TagValue(tag, "sprite", v) || TagValue(tag, "sprite name", v)) {
                    const Sprite* sp = nullptr;
                    // For atlas "items" and name "gem" this looks up "items/gem", then plain
                    // "gem".
                    if (!s.spriteAtlas.empty()) sp = res.FindSprite(s.spriteAtlas + "/" + std::string(v));
                    if (!sp) sp = res.FindSprite(v);
                    // A sprite found in neither place is dropped along with its tag, which still
                    // counts as known.
                    if (sp) {
                        const float size = sizes.Top() ? *sizes.Top() : s.fontSize;
                        ImFont* font = res.Font(FontStyle::Regular, size);
                        // As tall as the text and as wide as its shape asks: a 64 by 32 sprite at
                        // size 28 advances 56.
                        const float aspect = sp->size.y > 0 ? sp->size.x / sp->size.y : 1.0f;
                        m_items.push_back({0, sp, nullptr, size * aspect, size, font->Ascent * size / font->FontSize,
                                           1.0f, colors.Top() != nullptr, colors.Top() ? *colors.Top() : Color(),
                                           links.Top() ? *links.Top() : -1});
                    }
                } else
                    known = false;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Reached for ordinary characters and for a '<' that starts no known tag; only that one
        // character is taken, so the rest of the tag follows as text.
        addChar(DecodeUtf8(text, i));
    }
}

void TextLayout::Build(std::string_view text, const Settings& s, UiResources& res) {
    Parse(text, s, res);
    m_glyphs.clear();
    m_linkBoxes.clear();
    m_size = Vec2(0.0f);
    const size_t n = m_items.size();
    float y = 0.0f;
    size_t i = 0;
    const bool wrap = s.wrap && s.width > 0.0f;
    while (i < n || (i == 0 && n == 0)) {
        if (n == 0) break;
        float x = 0.0f, widthAtBreak = 0.0f;
        // The line is [i, end); next is where the following one begins, past the space or break
        // this one ended on. SIZE_MAX means no space seen yet.
        size_t j = i, end = n, next = n, lastBreak = SIZE_MAX;
        for (; j < n; ++j) {
            const Item& it = m_items[j];
            if (it.codepoint == '\n') {
                end = j;
                next = j + 1;
                break;
            }
            // j > i lets a first item wider than the line stay on it; without that the line would
            // be empty and the loop would never advance.
            if (wrap && x + it.advance > s.width && j > i) {
                // With advances of 10 and a width of 35, "aa bb" overflows at the first b and
                // breaks at the space, giving "aa" and "bb". With no space on the line, the word
                // is cut at j.
                if (lastBreak != SIZE_MAX) {
                    end = lastBreak;
                    next = lastBreak + 1;
                    x = widthAtBreak;
                } else {
                    end = j;
                    next = j;
                }
                break;
            }
            if (it.codepoint == ' ') {
                lastBreak = j;
                widthAtBreak = x;
            }
            x += it.advance;
        }
        if (j == n) end = next = n;
        // Trailing blanks do not count towards the line's width.
        float lineWidth = 0.0f;
        for (size_t k = i; k < end; ++k)
            lineWidth += m_items[k].advance;
        for (size_t k = end; k > i && m_items[k - 1].codepoint == ' '; --k)
            lineWidth -= m_items[k - 1].advance;
        PlaceLine(i, end, lineWidth, s, y);
        i = next;
        // next == end + 1 is tested before m_items[end] is read, since end may equal n. With size
        // 28 and spacing 1, "a" plus a break is 56 high.
        if (i == n && next == end + 1 && m_items[end].codepoint == '\n') {
            // A final line break still opens an empty line.
            y += s.fontSize * s.lineSpacing;
        }
    }
    m_size.y = y;
}

void TextLayout::PlaceLine(size_t begin, size_t end, float lineWidth, const Settings& s, float& y) {
    // An empty line has no items to measure, so it takes the height of the base font size.
    float lineSize = begin == end ? s.fontSize : 0.0f, ascent = 0.0f;
    for (size_t k = begin; k < end; ++k) {
        lineSize = std::max(lineSize, m_items[k].size);
        ascent = std::max(ascent, m_items[k].ascent);
    }
    if (begin == end) ascent = s.fontSize * 0.76f;
    const int column = static_cast<int>(s.alignment) % 3;
    const float box = std::max(s.width, lineWidth);
    float x = (box - lineWidth) * 0.5f * static_cast<float>(column);
    // The largest ascent sets one baseline, so text of mixed sizes lines up at the foot.
    const float baseline = y + ascent;
    int openLink = -1;
    for (size_t k = begin; k < end; ++k) {
        const Item& it = m_items[k];
        Glyph g;
        g.hasColor = it.hasColor;
        g.color = it.color;
        if (it.sprite) {
            g.sprite = it.sprite;
            g.topLeft = Vec2(x, baseline - it.ascent);
            g.bottomRight = g.topLeft + Vec2(it.advance, it.size);
            m_glyphs.push_back(g);
        } else if (it.glyph && it.glyph->Visible) {
            g.glyph = it.glyph;
            // ImGui counts glyph offsets from the top of the line, not from the baseline.
            const float top = baseline - it.ascent;
            g.topLeft = Vec2(x + it.glyph->X0 * it.scale, top + it.glyph->Y0 * it.scale);
            g.bottomRight = Vec2(x + it.glyph->X1 * it.scale, top + it.glyph->Y1 * it.scale);
            m_glyphs.push_back(g);
        }
        // Blanks draw nothing but still extend the link, so it has no gaps for the pointer.
        if (it.link >= 0) {
            const Rect box{x, y, it.advance, lineSize * s.lineSpacing};
            // openLink starts at -1 on each line, so a wrapped link gets a box on every line it
            // covers, while neighbouring items of one link share a box.
            if (openLink == it.link && !m_linkBoxes.empty()) {
                Rect& last = m_linkBoxes.back().box;
                last = Rect::MinMax(glm::min(last.min(), box.min()), glm::max(last.max(), box.max()));
            } else {
                m_linkBoxes.push_back({it.link, box});
            }
        }
        openLink = it.link;
        x += it.advance;
    }
    m_size.x = std::max(m_size.x, lineWidth);
    y += lineSize * s.lineSpacing;
}

} // namespace engine::ui
