/*
 * Keeps value and size within 0 to 1 and turns them into anchors for the handle, so the handle
 * follows the track's size without pixel sizes here.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

void Scrollbar::SetValue(float v, bool notify) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    if (c == m_value) return;
    m_value = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

void Scrollbar::SetSize(float s) {
    m_size = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // The handle travels only the part it does not cover: value 0.5 and size 0.2 span 0.4 to 0.6,
    // and a reversed bar at value 0 spans 0.8 to 1.
    const float start = (reverse ? 1.0f - m_value : m_value) * (1.0f - m_size);
    Vec2 lo(0.0f), hi(1.0f);
    lo[axis] = start;
    hi[axis] = start + m_size;
    handleRect->SetAnchors(lo, hi);
}

} // namespace engine::ui
