#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiMath.h"

namespace engine::ui {

class RectTransform;

// A scroll view: drags its content inside the viewport, with inertia and an elastic (or clamped)
// edge. `SpringTo` moves the content to a point on its own (card snapping).
class ScrollRect : public Behaviour, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // its own rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 30.0f;
    PersistentEvent<Vec2> onValueChanged;
    PersistentEvent<> onDragStarted;
    // The player let go of the content.
    PersistentEvent<> onStoppedMoving;

    Vec2 velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = Vec2(0.0f); }
    bool dragging() const { return m_dragging; }
    // 0 at the left/bottom edge, 1 at the right/top, per axis.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    void SpringTo(Vec2 contentPosition, float strength);
    bool springing() const { return m_spring; }

    unsigned PointerEvents() const override {
        return POINTER_BEGIN_DRAG | POINTER_DRAG | POINTER_END_DRAG | POINTER_SCROLL;
    }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform& View() const;
    // Content bounds in viewport coordinates, as if the content sat at `position`.
    Rect ContentBounds(Vec2 position) const;
    Vec2 Offset(Vec2 position) const;
    void SetContentPosition(Vec2 position);

    bool m_dragging = false;
    bool m_spring = false;
    float m_springStrength = 0.0f;
    Vec2 m_springTarget{0.0f};
    Vec2 m_velocity{0.0f};
    Vec2 m_elasticVelocity{0.0f};
    Vec2 m_pointerStart{0.0f};
    Vec2 m_contentStart{0.0f};
    Vec2 m_prevPosition{0.0f};
};

} // namespace engine::ui
