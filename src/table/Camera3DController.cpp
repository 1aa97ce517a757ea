#include "table/Camera3DController.h"
#include "engine/core/Transform.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "foundation/uikit/CircularSlider.h"
#include "foundation/uikit/UICircleSlider.h"

using engine::Vec3;

void Camera3DController::Awake() {
    if (camera3dSlider)
        camera3dSlider->CircularSliderPress.Add([this](Rackline::CustomMenu::CircularSlider* s) { Rotate3DCamera(s); },
                                                this);
    if (rotator) {
        float pitch = rotator->localEulerAngles().x;
        if (pitch > 180.0f) pitch -= 360.0f;
        rotation = pitch;
    }
}

void Camera3DController::Rotate3DCamera(Rackline::CustomMenu::CircularSlider* slider) {
    if (slider) Rotate3DCamera(slider->displacementX, slider->displacementZ);
}

void Camera3DController::Rotate3DCamera(float displacementX, float displacementZ) {
    if (auto* controller = MenuControllerGenerator::controller()) controller->SetCanControlCue(false);
    const float dt = engine::Time::Get().deltaTime;
    transform().Rotate(Vec3(0.0f, -(rotationSpeed * displacementZ * dt), 0.0f), engine::Space::Self);
    rotation = engine::Mathf::Clamp(rotation + rotationSpeed * -0.5f * displacementX * dt, minAngle, maxAngle);
    if (rotator) rotator->SetLocalRotation(engine::Rotation::Euler(rotation, 0.0f, 0.0f));
}

// The screen pad is a joystick: it turns for as long as it is held off centre. Its horizontal
// axis turns the view round the table, its vertical axis tilts it.
void Camera3DController::Update() {
    UICircleSlider* pad = cameraPad.Get();
    if (!pad) return;
    const engine::Vec2 v = pad->value();
    const bool held = v.x != 0.0f || v.y != 0.0f;
    if (held) Rotate3DCamera(v.y, v.x);
    // A turn takes the cue away only while it lasts; letting go of the pad gives it back.
    if (m_padHeld && !held)
        if (auto* controller = MenuControllerGenerator::controller()) controller->SetCanControlCue(true);
    m_padHeld = held;
}
