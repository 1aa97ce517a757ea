/*
 * Turns pointer presses and drags into a value between two bounds and shows it by moving anchors.
 * A press or drag goes through SetFromPointer to SetNormalizedValue and on to SetValue, which
 * stores the value, updates the visuals and raises the event. UpdateVisuals works the other way,
 * from the stored value to the anchors of fill and handle.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::SetValue(float v, bool notify) {
    // std::clamp needs ordered bounds, so a slider set up from 10 down to 0 works too.
    float c = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) c = std::round(c);
    // An unchanged value raises no event, so dragging within one whole number stays silent.
    if (c == m_value) return;
    m_value = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(minValue + (maxValue - minValue) * t, notify);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::SetFromPointer(const PointerEventData& e) {
    Vec2 p;
    if (!e.CanvasPosition(p)) return;
    // The handle travels over its parent's rectangle (the handle area), else the slider's own.
    RectTransform* area = handleRect && handleRect->parentRect() ? handleRect->parentRect()
                          : fillRect && fillRect->parentRect()   ? fillRect->parentRect()
                                                                 : &RectTransform::Of(gameObject());
    const Rect& r = area->rect();
    const Vec2 local = area->CanvasToLocal(p);
    float t = 0.0f;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    if (vertical)
        t = r.height > 0 ? (local.y - r.y) / r.height : 0.0f;
    else
        t = r.width > 0 ? (local.x - r.x) / r.width : 0.0f;
    // t was measured from the left or bottom edge; 0.3 becomes 0.7 when the slider runs the other
    // way.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (fillRect) {
        Vec2 lo(0.0f), hi(1.0f);
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        if (reverse)
            lo[axis] = 1.0f - t;
        else
            hi[axis] = t;
        fillRect->SetAnchors(lo, hi);
    }
    if (handleRect) {
        Vec2 lo(0.0f), hi(1.0f);
        // Equal anchors pin the handle to one point along the axis, while the other axis stays
        // stretched from 0 to 1.
        lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
        handleRect->SetAnchors(lo, hi);
    }
}

} // namespace engine::ui
