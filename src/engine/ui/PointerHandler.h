#pragma once

#include "engine/math/Vector.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

enum PointerEventKind : unsigned {
    POINTER_ENTER = 1u << 0,
    POINTER_EXIT = 1u << 1,
    POINTER_DOWN = 1u << 2,
    POINTER_UP = 1u << 3,
    POINTER_CLICK = 1u << 4,
    POINTER_BEGIN_DRAG = 1u << 5,
    POINTER_DRAG = 1u << 6,
    POINTER_END_DRAG = 1u << 7,
    POINTER_SCROLL = 1u << 8,
};

struct PointerEventData {
    Vec2 position{0.0f}; // pixels, origin bottom-left
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    Vec2 scrollDelta{0.0f};
    Canvas* canvas = nullptr; // the canvas of the hit (or of the press while dragging)
    GameObject* hit = nullptr;
    bool dragging = false;

    // The pointer in the canvas units of `canvas`, false when it does not meet the canvas.
    bool CanvasPosition(Vec2& out) const;
    bool CanvasPressPosition(Vec2& out) const;
};

// Implemented by components that take pointer events; the event system sends each kind to the
// nearest object, from the hit upwards, that has an enabled component handling it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual unsigned PointerEvents() const = 0;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

} // namespace engine::ui
