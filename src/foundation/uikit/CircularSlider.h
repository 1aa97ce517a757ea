#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

namespace engine {
class Camera;
class Renderer;
} // namespace engine

namespace Rackline::CustomMenu {

class Menu;

// A round drag pad: a knob follows the pointer inside `radius` and the pad reports the knob's
// offset on its right and forward axes as two values in [-1, 1].
class CircularSlider final : public engine::Behaviour {
public:
    using OnCircularSlider = engine::Event<CircularSlider*>;

    Menu* menu = nullptr;
    engine::Transform* touch = nullptr;
    float radius = 1.0f;
    engine::Camera* cueCamera = nullptr;
    float displacementZ = 0.0f;
    float displacementX = 0.0f;
    engine::Vec3 strPosition{0.0f};
    bool isSelected = false;
    OnCircularSlider CircularSliderPress;

    bool OnButtonDown(const engine::RaycastHit& hit);
    bool OnButton(const engine::RaycastHit& hit);
    bool OnButtonUp();

    void Awake() override;
    void Start() override;

private:
    void ShowKnob(bool shown);
    bool IsOwnCollider(const engine::RaycastHit& hit) const;
};

} // namespace Rackline::CustomMenu
