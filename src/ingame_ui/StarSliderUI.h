#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
class Slider;
} // namespace ui
} // namespace engine

namespace Korvane::UI::InGame {

// A star marker on the score bar: reached once the bar's value gets to its place, zoomed in then,
// and out again if the score falls back.
class StarSliderUI : public engine::Behaviour {
public:
    engine::ui::Slider* slider = nullptr;
    engine::Transform* animationTarget = nullptr;
    float activateWhenSliderIs = -1.0f;
    engine::Event<> onActivate;
    engine::Event<> onDesactivate;
    engine::AnimationCurve zoomAnimation = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 0.3f, 1.35f);
    float zoomSpeed = 1.0f;
    engine::ui::RectTransform* AnimationRect = nullptr;
    engine::RoutineHandle IsLerpingScale;
    bool IsSliderGreater = false;

    // The threshold a marker placed at this anchor gets: the anchor's length in tenths, ties to even.
    static float ThresholdOf(float anchorX, float anchorY);

    bool CalcSlider();
    void ZoomIn();
    void ZoomOut();

    void Awake() override;
    void Start() override;
    void LateUpdate() override { CalcSlider(); }

private:
    void Zoom(float speed);
    engine::Routine ZoomRoutine(float speed);
};

} // namespace Korvane::UI::InGame
