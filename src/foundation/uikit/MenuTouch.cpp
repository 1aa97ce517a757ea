#include "foundation/uikit/MenuTouch.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Rackline::CustomMenu {

bool MenuTouch::GetButton() const {
    return engine::Input::Get().GetMouseButton(0);
}
bool MenuTouch::GetButtonDown() const {
    return engine::Input::Get().GetMouseButtonDown(0);
}
bool MenuTouch::GetButtonUp() const {
    return engine::Input::Get().GetMouseButtonUp(0);
}
engine::Vec3 MenuTouch::GetScreenPoint() const {
    return engine::Input::Get().mousePosition();
}
engine::Vec3 MenuTouch::GetPosition() const {
    return GetPosition(guiCamera);
}

engine::Vec3 MenuTouch::GetPosition(const engine::Camera* camera) const {
    return engine::IsAlive(camera) ? camera->ScreenToWorldPoint(GetScreenPoint()) : engine::Vec3(0.0f);
}

void MenuTouch::Update() {
    Menu::Update();
    if (GetButtonDown()) onTouch.Invoke();
    if (GetButtonUp()) onRelease.Invoke();
}

void MenuTouch::LateUpdate() {
    Menu::LateUpdate();
    if (GetButton()) onDrag.Invoke(GetPosition());
}

} // namespace Rackline::CustomMenu
