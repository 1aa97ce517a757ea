/*
 * Builds the popup panel in code from plain rectangles and computes its small icons pixel by pixel
 * from distance functions. Build makes sure the icons exist, nests border, panel, title, body,
 * button row and close button, and returns pointers to the parts a caller fills in. Place and
 * Stretch create the objects, Fill and Label put a graphic on them, and MakeButton combines these.
 * Icon pixels go from Draw through Pack to the UI resources under fixed atlas names.
 */
#include "ingame_ui/PopupFrame.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/UiResources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Korvane::UI::Popup {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

// Puts red in the lowest byte and alpha in the highest, with the coverage scaling alpha only. GOLD
// (F2, C9, 4C) at full cover becomes 0xFF4CC9F2.
uint32_t Pack(Color c, float cover) {
    // Clamped before scaling, so a channel above 1 cannot spill into its neighbour's bits.
    const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (byte(c.a * cover) << 24) | (byte(c.b) << 16) | (byte(c.g) << 8) | byte(c.r);
}

// A flat icon from a signed distance and a colour per point, antialiased on its edge.
std::vector<uint32_t> Draw(int size, const std::function<float(Vec2)>& distance,
                           const std::function<Color(Vec2)>& colour) {
    std::vector<uint32_t> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at the pixel's centre, which keeps a 64 pixel icon symmetric about 32.
            const Vec2 p(x + 0.5f, y + 0.5f);
            // Coverage is 0.5 right on the edge, reaches 1 half a pixel inside and 0 half a pixel
            // outside.
            px[static_cast<size_t>(y) * size + x] = Pack(colour(p), std::clamp(0.5f - distance(p), 0.0f, 1.0f));
        }
    return px;
}

// Negative inside the circle; with a radius of 0 it is simply the distance to the centre.
float Circle(Vec2 p, Vec2 c, float r) {
    return std::hypot(p.x - c.x, p.y - c.y) - r;
}

} // namespace

void PopupFrame::EnsureIcons() {
    auto& res = engine::Engine::Current().Service<ui::UiResources>();
    // One sprite stands for both atlases, as the whole set is added in a single pass. An icon
    // added elsewhere under this name would stop the others from being drawn.
    if (res.FindSprite(std::string(ICON_ATLAS) + "/2")) return;
    constexpr int S = 64;
    const Vec2 c(32.0f);
    // Gold chip: a disc with a darker ring.
    res.AddSprite(ICON_ATLAS, "2", S, S,
                  Draw(
                      S, [&](Vec2 p) { return Circle(p, c, 30.0f); },
                      [&](Vec2 p) {
                          // The disc has radius 30, and points between 20 and 25 from the centre
                          // get the darker ring colour.
                          const float d = Circle(p, c, 0.0f);
                          return d > 20.0f && d < 25.0f ? Color::FromBytes(0xC9, 0x9A, 0x1E) : GOLD;
                      }));
    // Gem: a diamond.
    res.AddSprite(ICON_ATLAS, "1", S, S,
                  Draw(
                      S, [&](Vec2 p) { return (std::abs(p.x - 32.0f) + std::abs(p.y - 32.0f) - 28.0f) * 0.7f; },
                      [](Vec2) { return GEMS; }));
    // Star.
    res.AddSprite(ICON_ATLAS, "0", S, S,
                  Draw(
                      S,
                      [&](Vec2 p) {
                          // The radius swings between 6 and 30 five times per turn, which gives
                          // five tips. At an angle of -90 degrees the cosine is 1, so one tip
                          // points towards row 0.
                          const float a = std::atan2(p.y - 32.0f, p.x - 32.0f);
                          const float r = 18.0f + 12.0f * std::cos(5.0f * a + 1.5708f);
                          return Circle(p, c, r);
                      },
                      [](Vec2) { return GOLD; }));
    // Booster badges by emoji index: ghost, glove, undo, and a spare.
    const Color tints[] = {Color::FromBytes(0xC8, 0xD6, 0xE5), Color::FromBytes(0x4C, 0xC2, 0x6A),
                           Color::FromBytes(0x5A, 0xC8, 0xFA), Color::FromBytes(0xE5, 0x48, 0x4D)};
    // Draw finishes with both functions before it returns, so the references to i and tints do not
    // outlive the loop.
    for (int i = 0; i < 4; ++i)
        res.AddSprite(BOOSTER_ATLAS, std::to_string(i), S, S,
                      Draw(
                          S, [&](Vec2 p) { return Circle(p, c, 28.0f); }, [&](Vec2) { return tints[i]; }));
}

ui::RectTransform& PopupFrame::Place(engine::Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                                     Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto& rt = ui::RectTransform::Of(*go);
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = pos;
    // With both anchors at one point, sizeDelta is the full size and not a difference from the
    // parent's.
    rt.sizeDelta = size;
    return rt;
}

ui::RectTransform& PopupFrame::Stretch(engine::Transform& parent, const std::string& name, float left, float bottom,
                                       float right, float top) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto& rt = ui::RectTransform::Of(*go);
    rt.Stretch(left, bottom, right, top);
    return rt;
}

// Adds a new Image on each call, so call it once per rectangle. A null sprite leaves a plain
// coloured area.
ui::Image& PopupFrame::Fill(ui::RectTransform& rect, Color color, const char* sprite) {
    auto* image = rect.gameObject().AddComponent<ui::Image>();
    if (sprite) {
        image->SetSprite(sprite);
        // Slicing keeps the rounded corners at their own size when the rectangle is stretched.
        image->type = ui::Image::Type::Sliced;
    }
    image->color = color;
    return *image;
}

ui::Text& PopupFrame::Label(ui::RectTransform& rect, const std::string& text, float size, Color color,
                            ui::TextAnchor alignment, bool bold) {
    auto* label = rect.gameObject().AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Regular;
    label->color = color;
    label->alignment = alignment;
    label->wrap = true;
    label->bestFit = true;
    label->maxSize = size;
    // Keeps the lower limit from passing the upper one: size 44 may shrink to 14, while size 12
    // stays at 12.
    label->minSize = std::min(size, 14.0f);
    // Lets a tap on the caption reach the button under it.
    label->raycastTarget = false;
    return *label;
}

ui::Button& PopupFrame::MakeButton(engine::Transform& parent, const std::string& name, ButtonStyle style,
                                   ui::Text** caption, float width) {
    const bool round = style == ButtonStyle::RoundClose;
    // The round style ignores the width argument and is always 64 by 64.
    const Vec2 size = round ? Vec2(64.0f) : Vec2(width, BUTTON_HEIGHT);
    auto& rt = Place(parent, name, Vec2(0.5f), Vec2(0.0f), size);
    const Color fill = style == ButtonStyle::Primary ? PRIMARY : round ? NEGATIVE : SECONDARY;
    auto& image = Fill(rt, fill, round ? "UI/Circle" : "UI/Rounded");
    // Fill has just chosen slicing, which would distort a circle, so this has to come after it.
    if (round) image.type = ui::Image::Type::Simple;
    auto* button = rt.gameObject().AddComponent<ui::Button>();
    button->targetGraphic = &image;
    if (style == ButtonStyle::Primary) button->pressedColor = Color(0.9f, 0.85f, 0.75f, 1.0f);
    auto& text =
        Label(Stretch(rt.gameObject().transform(), "Caption", 12, 6, 12, 6), round ? "X" : "", round ? 32 : 28,
              style == ButtonStyle::Primary ? PRIMARY_TEXT : Color::White(), ui::TextAnchor::MiddleCenter, true);
    if (caption) *caption = &text;
    return *button;
}

PopupFrame::Parts PopupFrame::Build(engine::Transform& parent, Vec2 size) {
    EnsureIcons();
    Parts parts;
    // The border is 2 larger than the panel and the panel is inset by 1 on each side: a 600 by 400
    // request gives a 602 by 402 border around a panel of exactly 600 by 400.
    auto& border = Place(parent, "Frame", Vec2(0.5f), Vec2(0.0f), size + Vec2(2.0f));
    Fill(border, BORDER);
    auto& panel = Stretch(border.gameObject().transform(), "Panel", 1, 1, 1, 1);
    parts.panel = &Fill(panel, PANEL);
    engine::Transform& inside = panel.gameObject().transform();

    // Stretch only creates the object here; the anchors, position and size set below replace its
    // insets and pin the bar to the top edge.
    auto& plate = Stretch(inside, "TitleBar", MARGIN, 0, MARGIN, 0);
    plate.anchorMin = Vec2(0.0f, 1.0f);
    plate.anchorMax = Vec2(1.0f, 1.0f);
    plate.pivot = Vec2(0.5f, 1.0f);
    plate.anchoredPosition = Vec2(0.0f, -MARGIN * 0.5f);
    // Across stretched anchors a negative width is an inset: 96 less than the panel, so 504 on a
    // panel 600 wide.
    plate.sizeDelta = Vec2(-2.0f * MARGIN - 48.0f, TITLE_HEIGHT);
    Fill(plate, SECONDARY);
    parts.titlePlate = &plate.gameObject();
    // A sibling of the plate and not its child, so hiding the plate leaves the title visible.
    auto& titleRect = Stretch(inside, "Title", MARGIN + 40, 0, MARGIN + 40, 0);
    titleRect.anchorMin = Vec2(0.0f, 1.0f);
    titleRect.anchorMax = Vec2(1.0f, 1.0f);
    titleRect.pivot = Vec2(0.5f, 1.0f);
    titleRect.anchoredPosition = Vec2(0.0f, -MARGIN * 0.5f);
    titleRect.sizeDelta = Vec2(-2.0f * (MARGIN + 40.0f), TITLE_HEIGHT);
    parts.title = &Label(titleRect, "", 44, Color::White(), ui::TextAnchor::MiddleCenter, true);

    // Leaves 128 free below for the button row and its margins, and 104 above for the title; a
    // panel 400 high keeps a body of 168.
    parts.body = &Stretch(inside, "Body", MARGIN, 2 * MARGIN + BUTTON_HEIGHT, MARGIN, MARGIN + TITLE_HEIGHT + 8);

    auto& row = Stretch(inside, "Buttons", MARGIN, MARGIN, MARGIN, 0);
    // Lowering the top anchor to the bottom edge turns the stretched rectangle into a strip whose
    // height comes from sizeDelta.
    row.anchorMax = Vec2(1.0f, 0.0f);
    row.pivot = Vec2(0.5f, 0.0f);
    row.anchoredPosition = Vec2(0.0f, MARGIN);
    row.sizeDelta = Vec2(-2.0f * MARGIN, BUTTON_HEIGHT);
    auto* layout = row.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    layout->spacing = 16.0f;
    layout->childAlignment = ui::TextAnchor::MiddleRight;
    parts.buttonsRow = &row.gameObject();

    parts.closeButton = &MakeButton(inside, "Close", ButtonStyle::RoundClose);
    auto& close = ui::RectTransform::Of(parts.closeButton->gameObject());
    // MakeButton centres its button, so anchors and pivot move together to the top right corner
    // before the offset is applied.
    close.anchorMin = close.anchorMax = close.pivot = Vec2(1.0f, 1.0f);
    close.anchoredPosition = Vec2(-12.0f, -16.0f);
    return parts;
}

} // namespace Korvane::UI::Popup
