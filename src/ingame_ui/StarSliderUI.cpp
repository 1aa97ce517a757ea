/*
 * Watches a slider and switches a star on or off as the value crosses a threshold. Awake finds the
 * rect, Start may derive the threshold from its anchor, and LateUpdate then runs CalcSlider, which
 * starts the zoom and fires the event once per crossing.
 */
#include "ingame_ui/StarSliderUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <cfenv>
#include <cmath>

namespace Korvane::UI::InGame {

float StarSliderUI::ThresholdOf(float anchorX, float anchorY) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const double tenths = std::nearbyint(std::sqrt(double(anchorX) * anchorX + double(anchorY) * anchorY) * 10.0);
    // An anchor of (0.5, 0.5) has length 0.707, which gives 0.7; (0.25, 0) is a tie at 2.5 tenths
    // and gives 0.2.
    return static_cast<float>(tenths * 0.1);
}

void StarSliderUI::Awake() {
    if (!animationTarget) animationTarget = &transform();
    AnimationRect = animationTarget->gameObject().GetComponent<engine::ui::RectTransform>();
}

void StarSliderUI::Start() {
    // A negative threshold means it was not set by hand.
    if (activateWhenSliderIs < 0.0f && AnimationRect)
        activateWhenSliderIs = ThresholdOf(AnimationRect->anchorMin.x, AnimationRect->anchorMin.y);
}

// IsSliderGreater remembers the side, so staying above the threshold fires nothing more. It
// changes before the event, so handlers see the new state. Without a slider the last state stands.
bool StarSliderUI::CalcSlider() {
    if (!slider) return IsSliderGreater;
    const float value = slider->normalizedValue();
    if (!IsSliderGreater && value >= activateWhenSliderIs) {
        ZoomIn();
        IsSliderGreater = true;
        onActivate.Fire();
    } else if (IsSliderGreater && value < activateWhenSliderIs) {
        ZoomOut();
        IsSliderGreater = false;
        onDesactivate.Fire();
    }
    return IsSliderGreater;
}

void StarSliderUI::ZoomIn() {
    Zoom(zoomSpeed);
}

void StarSliderUI::ZoomOut() {
    Zoom(-zoomSpeed);
}

void StarSliderUI::Zoom(float speed) {
    // Only one routine may write the scale, so a running zoom is stopped before its opposite
    // starts.
    if (IsLerpingScale.IsRunning()) StopRoutine(IsLerpingScale);
    IsLerpingScale = {};
    if (gameObject().activeInHierarchy()) IsLerpingScale = StartRoutine(ZoomRoutine(speed));
}

engine::Routine StarSliderUI::ZoomRoutine(float speed) {
    const engine::AnimationCurve& curve = zoomAnimation;
    if (curve.length() == 0 || !animationTarget) co_return;
    const float first = curve[0].time;
    const float last = curve[curve.length() - 1].time;
    // Zooming out runs the curve backwards from time 1, whatever its last key. With the default
    // keys at 0 and 0.3 and a speed of 1, zooming in takes 0.3 seconds and out one second.
    float t = speed < 0.0f ? 1.0f : 0.0f;
    animationTarget->SetLocalScale(engine::Vec3(curve.Evaluate(t)));
    while ((speed > 0.0f && t < last) || (speed < 0.0f && t > first)) {
        animationTarget->SetLocalScale(engine::Vec3(curve.Evaluate(t)));
        t += speed * engine::Time::Get().deltaTime;
        co_await engine::EndOfFrame{};
    }
    animationTarget->SetLocalScale(engine::Vec3(curve.Evaluate(t)));
    IsLerpingScale = {};
}

} // namespace Korvane::UI::InGame
