/*
 * Sets the slider from the distance dragged since the press, so the value held before the press
 * plays no part in the result.
 */
#include "foundation/uikit/PullSlider.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace ui = engine::ui;

void PullSlider::OnPointerDown(const ui::PointerEventData& e) {
    // Only the press state: the value moves once the pointer does.
    Selectable::OnPointerDown(e);
}

void PullSlider::OnDrag(const ui::PointerEventData& e) {
    if (!IsInteractable()) return;
    engine::Vec2 from, now;
    // If either point has no canvas position, the value stays as it was.
    if (!e.CanvasPressPosition(from) || !e.CanvasPosition(now)) return;
    SetNormalizedValue(PullBetween(from, now));
}

float PullSlider::PullBetween(engine::Vec2 pressCanvas, engine::Vec2 nowCanvas) const {
    ui::RectTransform* area =
        fillRect && fillRect->parentRect() ? fillRect->parentRect() : &ui::RectTransform::Of(gameObject());
    // Both points go into the track's local space so that distance and size share units. A press
    // at x = 50 dragged to 150 on a track 400 wide gives 0.25 left to right; right to left it
    // gives -0.25, clamped to 0.
    const engine::Vec2 a = area->CanvasToLocal(pressCanvas), b = area->CanvasToLocal(nowCanvas);
    const engine::ui::Rect& r = area->rect();
    float t = 0.0f;
    switch (direction) {
    case Direction::LeftToRight:
        t = r.width > 0 ? (b.x - a.x) / r.width : 0.0f;
        break;
    case Direction::RightToLeft:
        t = r.width > 0 ? (a.x - b.x) / r.width : 0.0f;
        break;
    case Direction::BottomToTop:
        t = r.height > 0 ? (b.y - a.y) / r.height : 0.0f;
        break;
    case Direction::TopToBottom:
        t = r.height > 0 ? (a.y - b.y) / r.height : 0.0f;
        break;
    }
    return std::clamp(t, 0.0f, 1.0f);
}
