#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Rackline::CustomMenu {
class CircularSlider;
}
class CueController;
class UICircleSlider;

// The hit-point marker over the cue-ball face: where the cue tip meets the ball, set from the
// spin picker (or the table's circular pad) and read by the cue's placement each frame.
class BallPivotController : public engine::Behaviour {
public:
    Rackline::CustomMenu::CircularSlider* circularSlider = nullptr;
    engine::Ref<UICircleSlider> m_circleSlider;
    engine::Ref<UICircleSlider> m_miniSlider;
    float radius = 0.75f;
    engine::Vec3 strPosition{0.0f};
    engine::Ref<CueController> cueController;

    float Radius() const { return radius; }
    void SlideBallPivot(Rackline::CustomMenu::CircularSlider* slider);
    void SlideBallPivotChange();
    void SetPosition(const engine::Vec2& localPosition);
    void Reset();
    void LockCueControl(bool state);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Clamp();
    void Publish();
    bool PlayersTurn() const;
    void Subscribe();
    bool m_subscribed = false;
};
