/*
 * Moves `content` by writing its anchoredPosition, judging the viewport's edges from the computed
 * rectangles. Drag and wheel callbacks set positions directly, while LateUpdate runs motion over
 * time: a spring first, else velocity sampling during a drag, else elastic return or inertia.
 * Position changes go through SetContentPosition, which holds disabled axes still and raises
 * onValueChanged. OnDrag works from the start points that OnBeginDrag stores, and does nothing
 * before it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

namespace engine::ui {

namespace {
// Dampens an overshoot so it grows ever slower and stays below viewSize, keeping its sign.
// Example: 100 past the edge of a 500 view gives (1 - 1 / 1.11) * 500, about 49.5.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
} // namespace

RectTransform& ScrollRect::View() const {
    return viewport ? *viewport : RectTransform::Of(gameObject());
}

Rect ScrollRect::ContentBounds(Vec2 position) const {
    const RectTransform& view = View();
    const Rect& r = content->rect();
    Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // All four corners are mapped, because a rotated or scaled content can have any of them
    // outermost.
    for (Vec2 c : {r.min(), Vec2(r.x + r.width, r.y), r.max(), Vec2(r.x, r.y + r.height)}) {
        const Vec2 p = view.CanvasToLocal(content->LocalToCanvas(c));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec2 shift = position - content->anchoredPosition;
    return Rect::MinMax(lo + shift, hi + shift);
}

// The move that brings the content back to the view's edges, zero where it already covers the view
// or the axis is disabled. Example: a view from 0 to 100 and content from 20 to 320 give -20.
Vec2 ScrollRect::Offset(Vec2 position) const {
    const Rect v = View().rect();
    Rect c = ContentBounds(position);
    // Content smaller than the view counts as view-sized, anchored at its pivot.
    Vec2 lo = c.min(), hi = c.max();
    for (int a = 0; a < 2; ++a) {
        const float excess = v.size()[a] - c.size()[a];
        if (excess > 0) {
            // Example: view 300, content 100 and pivot 1 extend the low side by 200 and the high
            // side by 0.
            lo[a] -= excess * content->pivot[a];
            hi[a] += excess * (1.0f - content->pivot[a]);
        }
    }
    Vec2 off(0.0f);
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        if (lo[a] > v.min()[a])
            off[a] = v.min()[a] - lo[a];
        else if (hi[a] < v.max()[a])
            off[a] = v.max()[a] - hi[a];
    }
    return off;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!horizontal) p.x = content->anchoredPosition.x;
    if (!vertical) p.y = content->anchoredPosition.y;
    // An unchanged position raises no event, so LateUpdate can call this every frame.
    if (p == content->anchoredPosition) return;
    content->anchoredPosition = p;
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    if (!content) return Vec2(0.0f);
    const Rect v = View().rect();
    const Rect c = ContentBounds(content->anchoredPosition);
    Vec2 n(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float range = c.size()[a] - v.size()[a];
        // Content no larger than the view has no range to divide by and reports 0.
        n[a] = range > 0 ? (v.min()[a] - c.min()[a]) / range : 0.0f;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    if (!content) return;
    const Rect v = View().rect();
    const Rect c = ContentBounds(content->anchoredPosition);
    Vec2 p = content->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        const float range = c.size()[a] - v.size()[a];
        // Example: view from 0 to 100, content from 0 to 300 and n 0.5 put the content's low edge
        // at -100, so p moves by -100.
        if (range > 0) p[a] += (v.min()[a] - range * n[a]) - c.min()[a];
    }
    m_velocity = Vec2(0.0f);
    SetContentPosition(p);
}

void ScrollRect::SpringTo(Vec2 target, float strength) {
    m_spring = true;
    m_springTarget = target;
    m_springStrength = strength;
    m_velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    // From the press point, so the content stays under the finger past the drag threshold.
    Vec2 p;
    if (!content || !e.CanvasPressPosition(p)) return;
    m_dragging = true;
    m_spring = false;
    m_velocity = Vec2(0.0f);
    m_pointerStart = View().CanvasToLocal(p);
    m_contentStart = content->anchoredPosition;
    onDragStarted.Invoke();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Vec2 p;
    if (!m_dragging || !content || !e.CanvasPosition(p)) return;
    // Measured from the start of the drag rather than added up per event, so no error builds up
    // and the content returns with the pointer.
    Vec2 pos = m_contentStart + (View().CanvasToLocal(p) - m_pointerStart);
    const Vec2 off = Offset(pos);
    if (movementType == MovementType::Clamped)
        pos += off;
    else if (movementType == MovementType::Elastic) {
        const Vec2 view = View().size();
        // pos + off is the edge itself; off points back inside, so subtracting its dampened value
        // leaves a smaller overshoot on the outer side.
        for (int a = 0; a < 2; ++a)
            if (off[a] != 0.0f) pos[a] = pos[a] + off[a] - RubberDelta(off[a], view[a]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    if (!m_dragging) return;
    m_dragging = false;
    onStoppedMoving.Invoke();
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!content) return;
    Vec2 d = e.scrollDelta * scrollSensitivity;
    // With vertical scrolling off, the wheel's y moves the content along x.
    if (!vertical) d = Vec2(d.y, 0.0f);
    Vec2 pos = content->anchoredPosition - Vec2(-d.x, d.y);
    if (movementType == MovementType::Clamped) pos += Offset(pos);
    SetContentPosition(pos);
}

void ScrollRect::OnDisable() {
    m_dragging = m_spring = false;
    m_velocity = Vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::Get().unscaledDeltaTime;
    if (dt <= 0.0f) return;
    Vec2 pos = content->anchoredPosition;
    if (m_spring) {
        // Covers a share of the remaining way, 16% for strength 10 and dt 0.016; the cap at 1
        // keeps a long frame from passing the target.
        pos += (m_springTarget - pos) * std::min(1.0f, m_springStrength * dt);
        if (glm::length(m_springTarget - pos) < 0.5f) {
            pos = m_springTarget;
            m_spring = false;
        }
        SetContentPosition(pos);
        return;
    }
    if (m_dragging) {
        if (inertia) {
            const Vec2 v = (pos - m_prevPosition) / dt;
            // Blends in the measured speed over several frames, so one jerky frame does not decide
            // the glide after release.
            m_velocity = m_velocity + (v - m_velocity) * std::min(1.0f, dt * 10.0f);
        }
        m_prevPosition = pos;
        return;
    }
    const Vec2 off = Offset(pos);
    for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && off[a] != 0.0f) {
            // SmoothDamp keeps its speed between frames in m_elasticVelocity. Inertia on this axis
            // ends once the content is past the edge.
            float v = m_elasticVelocity[a];
            pos[a] =
                Mathf::SmoothDamp(pos[a], pos[a] + off[a], v, elasticity, std::numeric_limits<float>::infinity(), dt);
            if (std::abs(v) < 1.0f && std::abs(off[a]) < 0.5f) v = 0.0f;
            m_elasticVelocity[a] = v;
            m_velocity[a] = 0.0f;
        } else if (inertia) {
            // The power of dt makes the slowdown independent of frame rate: a rate of 0.135 leaves
            // 13.5% of the speed after one second.
            m_velocity[a] *= std::pow(decelerationRate, dt);
            if (std::abs(m_velocity[a]) < 1.0f) m_velocity[a] = 0.0f;
            pos[a] += m_velocity[a] * dt;
        } else {
            m_velocity[a] = 0.0f;
        }
    }
    if (movementType == MovementType::Clamped) pos += Offset(pos);
    // Kept current outside drags too, so the first speed sample of the next drag starts from here.
    m_prevPosition = pos;
    SetContentPosition(pos);
}

} // namespace engine::ui
