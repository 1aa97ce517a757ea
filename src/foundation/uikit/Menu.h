#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Collider;
} // namespace engine

namespace Rackline::CustomMenu {

class Button;
class CircularSlider;

// What a linear slider offers the menu's walk: the button that carries it.
class MenuSliderLink {
public:
    virtual ~MenuSliderLink() = default;
    virtual Button* sliderButton() const = 0;
};

// What a fold-out option list offers the walk: its fold button, and its options while open.
class MenuEnumLink {
public:
    virtual ~MenuEnumLink() = default;
    virtual Button* enumButton() const = 0;
    virtual bool isOpened() const = 0;
    virtual const std::vector<Button*>& optionButtons() const = 0;
};

// A world-space touch menu: each frame it casts a ray from its camera through the pointer and hands
// the hit to the widget under it, and it keeps the pointer's world and screen movement.
class Menu : public engine::Behaviour {
public:
    class Vector3Event : public engine::PersistentEvent<engine::Vec3> {};

    std::vector<Button*> buttons;
    std::vector<MenuSliderLink*> sliders;
    std::vector<MenuEnumLink*> enums;
    std::vector<CircularSlider*> circularSliders;
    engine::Camera* guiCamera = nullptr;
    engine::Collider* wall = nullptr;
    engine::Vec3 mousePosition{0.0f};
    engine::Vec3 mouseOldPosition{0.0f};
    engine::Vec3 mouseSpeed{0.0f};
    engine::Vec3 mouseScreenOldPosition{0.0f};
    engine::Vec3 mouseScreenSpeed{0.0f};
    bool mouseIsMove = false;
    engine::Collider* curentCollider = nullptr;
    engine::RaycastHit curentHit;
    Vector3Event onDrag;
    engine::PersistentEvent<> onTouch;
    engine::PersistentEvent<> onRelease;
    float TimePressing = 0.0f;

    Vector3Event& OnDrag() { return onDrag; }
    engine::PersistentEvent<>& OnTouch() { return onTouch; }
    engine::PersistentEvent<>& OnRelease() { return onRelease; }
    const engine::Vec3& MouseWorldPosition() const { return mousePosition; }
    const engine::Vec3& MouseWorldSpeed() const { return mouseSpeed; }
    const engine::Vec3& MouseScreenSpeed() const { return mouseScreenSpeed; }
    bool MouseIsMove() const { return mouseIsMove; }

    // The first live button of that name; null with a warning when there is none.
    Button* button(std::string_view name) const;
    // The last pointer movement along `direction` at the depth of `position`.
    engine::Vec3 GetMouseLocalSpeed(const engine::Vec3& position, const engine::Vec3& direction) const;

    virtual bool GetButton() const = 0;
    virtual bool GetButtonDown() const = 0;
    virtual bool GetButtonUp() const = 0;
    virtual engine::Vec3 GetPosition() const = 0;
    virtual engine::Vec3 GetScreenPoint() const = 0;

    void Update() override;
    void LateUpdate() override;

protected:
    engine::Collider* FindCollider();
    bool CheckCollider(const Button* b) const;
    void CheckButtonDown();
    void CheckButtonUp();
    void CheckButton();

private:
    template <class F> bool WalkButtons(F f) const;
    template <class F> void ForEachResetButton(F f) const;
    engine::Routine Resset();
    bool IsNoHit(const engine::Collider* c) const;
};

} // namespace Rackline::CustomMenu
