#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class Graphic;

// Base of buttons, toggles and sliders: interactability (its own and the canvas groups') and a
// colour tint of the target graphic for the normal, highlighted, pressed and disabled states.
class Selectable : public Behaviour, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;

    // Interactable itself and under every canvas group above it.
    bool IsInteractable() const;
    State state() const;
    bool isPointerInside() const { return m_inside; }
    bool isPointerDown() const { return m_down; }

    unsigned PointerEvents() const override { return POINTER_ENTER | POINTER_EXIT | POINTER_DOWN | POINTER_UP; }
    void OnPointerEnter(const PointerEventData&) override { m_inside = true; }
    void OnPointerExit(const PointerEventData&) override { m_inside = false; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override { m_down = false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyTint(bool instant);
    bool m_inside = false;
    bool m_down = false;
};

} // namespace engine::ui
