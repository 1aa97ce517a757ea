#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

// A bar whose handle covers `size` of the track at `value` (0..1 along its direction).
class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    PersistentEvent<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float v, bool notify = true);
    float size() const { return m_size; }
    void SetSize(float s);

    void LateUpdate() override { UpdateVisuals(); }
    void OnEnable() override;

private:
    void UpdateVisuals();
    float m_value = 0.0f;
    float m_size = 0.2f;
};

} // namespace engine::ui
