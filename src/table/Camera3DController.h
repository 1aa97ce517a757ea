#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Rackline::CustomMenu {
class CircularSlider;
}
class CueController;
class UICircleSlider;

// Turns the table camera: this object's yaw about the table's up axis and `rotator`'s pitch,
// driven by a drag pad (the touch menu's circular pad, or the screen's joystick pad).
class Camera3DController : public engine::Behaviour {
public:
    Rackline::CustomMenu::CircularSlider* camera3dSlider = nullptr;
    engine::Ref<UICircleSlider> cameraPad;
    engine::Transform* rotator = nullptr;
    float rotationSpeed = 5.0f;
    float minAngle = 10.0f;
    float maxAngle = 45.0f;
    float rotation = 0.0f;
    engine::Ref<CueController> cueController;

    void Awake() override;
    void Update() override;
    void Rotate3DCamera(Rackline::CustomMenu::CircularSlider* slider);
    // One frame of turning with the pad's two displacements in [-1, 1].
    void Rotate3DCamera(float displacementX, float displacementZ);

private:
    bool m_padHeld = false;
};
