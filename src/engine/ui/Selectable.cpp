/*
 * Derives a state from the interactable flags and the pointer flags, then moves the target
 * graphic's tint towards that state's colour every frame. Enabling applies the colour at once;
 * disabling clears the pointer flags and resets the tint to white.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint(true);
}

void Selectable::OnDisable() {
    m_inside = m_down = false;
    if (targetGraphic) targetGraphic->tint = Color::White();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    const auto* rt = GetComponent<RectTransform>();
    // The object's own flag is not enough: the RectTransform can also switch it off.
    return !rt || rt->interactable();
}

Selectable::State Selectable::state() const {
    // The order ranks the states: disabled hides a press, and a press hides the highlight.
    if (!IsInteractable()) return State::Disabled;
    if (m_down) return State::Pressed;
    if (m_inside) return State::Highlighted;
    return State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) m_down = true;
}

void Selectable::Update() {
    ApplyTint(false);
}

void Selectable::ApplyTint(bool instant) {
    if (!targetGraphic) return;
    Color want = normalColor;
    switch (state()) {
    case State::Highlighted:
        want = highlightedColor;
        break;
    case State::Pressed:
        want = pressedColor;
        break;
    case State::Disabled:
        want = disabledColor;
        break;
    case State::Normal:
        break;
    }
    Color& t = targetGraphic->tint;
    // Also keeps a zero fadeDuration out of the division below, where a frame of 0.02 with a
    // duration of 0.1 covers a fifth of the remaining difference.
    if (instant || fadeDuration <= 0.0f) {
        t = want;
        return;
    }
    // Transitions run on real time so a paused game still animates its menus.
    t = Color::Lerp(t, want, Time::Get().unscaledDeltaTime / fadeDuration);
}

} // namespace engine::ui
