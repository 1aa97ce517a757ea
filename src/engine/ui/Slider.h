/*
 * Declares a slider that stores one value in its own units and derives the normalized position,
 * fill and handle from it.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

// A value dragged along the slider's rectangle; the fill and the handle follow it.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    PersistentEvent<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);

    // Adds dragging to the base class's events, so the tint states still get theirs.
    unsigned PointerEvents() const override { return Selectable::PointerEvents() | POINTER_DRAG; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    // Direction and bounds are plain fields with no setter, so the visuals are recomputed here to
    // pick up their changes.
    void LateUpdate() override { UpdateVisuals(); }
    void OnEnable() override;

private:
    void SetFromPointer(const PointerEventData& e);
    void UpdateVisuals();
    // Written by SetValue alone; 0 until then, whatever the bounds are.
    float m_value = 0.0f;
};

} // namespace engine::ui
