/*
 * Turns pointer presses and drags into a 2D value by moving a thumb inside a circle. A press
 * records where the thumb stands in canvas units; drag events are then measured from that point,
 * written back to the thumb and passed to ApplyThumb, which applies the dead zone and radius and
 * fires onChange. s_current is shared by all sliders: a press sets it, a release clears it, and
 * TriggerCallbacks borrows it while the listeners run.
 */
#include "foundation/uikit/UICircleSlider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

void UICircleSlider::Awake() {
    RectTransform::Of(gameObject());
    m_userInitTouchPos = Vec3(0.0f);
    m_dragScale3 = Vec3(m_dragScale.x, m_dragScale.y, 1.0f);
    ResizeRadius();
}

void UICircleSlider::SetType(UIType t) {
    m_type = t;
    if (t == UIType::JoyStick)
        m_releaseReset = true;
    else
        m_firstPressReposition = false;
}

void UICircleSlider::SetDragScale(Vec2 v) {
    m_dragScale = v;
    // OnDrag reads this copy, so it has to change together with m_dragScale.
    m_dragScale3 = Vec3(v.x, v.y, 1.0f);
}

void UICircleSlider::SetRadius(float v) {
    // While m_autoAdjustRadius is on, ResizeRadius replaces this at once; turn it off first to
    // keep a chosen radius.
    m_radius = v;
    ResizeRadius();
}

void UICircleSlider::SetAutoAdjustRadius(bool v) {
    m_autoAdjustRadius = v;
    ResizeRadius();
}

void UICircleSlider::ResizeRadius() {
    if (!m_autoAdjustRadius) return;
    const RectTransform& rt = RectTransform::Of(gameObject());
    // The rectangle's layout size, or its own size before the first layout.
    const float width = rt.everLaidOut() ? rt.size().x : rt.sizeDelta.x;
    // Half the width less 2 percent: a width of 100 gives a radius of 49.
    m_radius = width * 0.5f * 0.98f;
}

void UICircleSlider::SetValue(Vec2 v) {
    m_position = v;
    TriggerCallbacks();
}

void UICircleSlider::TriggerCallbacks() {
    UICircleSlider* previous = s_current.Get();
    const bool swap = previous != this;
    if (swap) s_current = this;
    if (onChange.HasListeners()) onChange.Fire();
    if (swap) s_current = previous;
}

Vec3 UICircleSlider::Normalize(Vec3 v) const {
    // An equal dead zone and radius would divide by zero, so the factor is 0 there. With the
    // defaults 2 and 20 it is -19 / -18, clamped to 1, and an offset of 10 becomes 0.5.
    const float f =
        m_deadZone == m_radius ? 0.0f : engine::Mathf::Clamp((1.0f - m_radius) / (m_deadZone - m_radius), 0.0f, 1.0f);
    return (v / m_radius) * f;
}

Vec2 UICircleSlider::WorldPosition(const RectTransform& rt) {
    const RectTransform* parent = rt.parentRect();
    if (!parent) return rt.anchoredPosition;
    const engine::ui::Rect& pr = parent->rect();
    // The point anchoredPosition is counted from, in the parent's units. For a parent spanning
    // -100 to 100 with both anchors at 0.5 it is 0.
    const Vec2 ref = pr.min() + pr.size() * (rt.anchorMin + (rt.anchorMax - rt.anchorMin) * rt.pivot);
    return parent->LocalToCanvas(ref + rt.anchoredPosition);
}

void UICircleSlider::SetWorldPosition(RectTransform& rt, Vec2 p) {
    const RectTransform* parent = rt.parentRect();
    if (!parent) {
        rt.anchoredPosition = p;
        return;
    }
    const engine::ui::Rect& pr = parent->rect();
    const Vec2 ref = pr.min() + pr.size() * (rt.anchorMin + (rt.anchorMax - rt.anchorMin) * rt.pivot);
    rt.anchoredPosition = parent->CanvasToLocal(p) - ref;
}

Vec2 UICircleSlider::OwnWorldPosition() const {
    const RectTransform& own = RectTransform::Of(gameObject());
    return own.LocalToCanvas(own.rect().center());
}

void UICircleSlider::OnPress(bool pressed, const engine::ui::PointerEventData* e) {
    if (!m_thumb) return;
    auto& ui = engine::Engine::Current().Service<engine::ui::UiSystem>();
    if (pressed) {
        s_current = this;
        Vec2 p;
        if (m_firstPressReposition && m_body && e && e->CanvasPosition(p)) {
            SetWorldPosition(*m_body, p);
            ui.UpdateLayout(); // the thumb is measured from the moved body below
        }
        const Vec2 t = WorldPosition(*m_thumb);
        m_userInitTouchPos = Vec3(t, 0.0f);
        OnDrag(e);
        return;
    }
    s_current = nullptr;
    if (m_body) {
        SetWorldPosition(*m_body, OwnWorldPosition());
        // Reset places the thumb through its parent, so the body's move has to be laid out first.
        ui.UpdateLayout();
    }
    if (m_releaseReset) Reset();
}

void UICircleSlider::OnDrag(const engine::ui::PointerEventData* e) {
    Vec2 p;
    if (!m_thumb || !e || !e->CanvasPosition(p)) return; // no event camera: nothing to follow
    // Measured from the thumb's place at the press, not from the last event, so clamping does not
    // add up over a drag. With a scale of 0.5, a pointer 30 units away moves the thumb 15.
    Vec2 d = p - Vec2(m_userInitTouchPos);
    if (d.x != 0.0f || d.y != 0.0f) {
        // Into the thumb's own axes, scaled per axis, and back.
        const engine::ui::Affine2& m = m_thumb->localToCanvas();
        const float angle = std::atan2(m.axisX.y, m.axisX.x);
        const float c = std::cos(angle), s = std::sin(angle);
        Vec2 local(c * d.x + s * d.y, -s * d.x + c * d.y);
        local *= Vec2(m_dragScale3);
        d = Vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    }
    SetWorldPosition(*m_thumb, Vec2(m_userInitTouchPos) + d);
    ApplyThumb();
}

void UICircleSlider::ApplyThumb() {
    const Vec2 o = m_thumb->anchoredPosition;
    // With a dead zone of 2 and a radius of 20, an offset of 1 snaps to the centre and one of 30
    // is cut to 20. Inside the dead zone the callbacks fire just when the value drops to zero;
    // outside it they fire on every call.
    if (glm::length(o) < m_deadZone) {
        if (m_position != Vec2(0.0f)) {
            m_position = Vec2(0.0f);
            TriggerCallbacks();
        }
        m_thumb->anchoredPosition = m_position;
        return;
    }
    const Vec2 clamped = glm::length(o) > m_radius ? glm::normalize(o) * m_radius : o;
    m_thumb->anchoredPosition = clamped;
    const Vec3 v = m_normalize ? Normalize(Vec3(clamped, 0.0f)) : Vec3(clamped, 0.0f);
    m_position = Vec2(v.x, v.y);
    TriggerCallbacks();
}

void UICircleSlider::SetNormalizedPosition(Vec2 position, bool force) {
    if (!m_thumb) return;
    m_thumb->anchoredPosition = position * m_radius;
    if (!force) ApplyThumb();
}

void UICircleSlider::Reset() {
    m_position = Vec2(0.0f);
    // Listeners run before the thumb moves back, so they see a zero value with the thumb still at
    // its old place.
    TriggerCallbacks();
    if (m_thumb) {
        SetWorldPosition(*m_thumb, OwnWorldPosition());
        engine::Engine::Current().Service<engine::ui::UiSystem>().UpdateLayout();
    }
}
