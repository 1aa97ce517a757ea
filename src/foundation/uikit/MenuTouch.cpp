/*
 * Feeds the menu from the primary pointer while holding back presses that begin on the UI. The
 * button queries call Refresh first, which classifies the press once per frame, so they agree
 * whatever order they are called in. Touch, release and drag events fire after the base class has
 * done its own step.
 */
#include "foundation/uikit/MenuTouch.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace Rackline::CustomMenu {

void MenuTouch::Refresh() const {
    const long frame = engine::Time::Get().frameCount;
    if (frame == m_frame) return;
    m_frame = frame;
    const auto& input = engine::Input::Get();
    if (input.GetMouseButtonDown(0)) {
        const auto* ui = engine::Engine::Current().FindService<engine::ui::UiSystem>();
        m_pressOnUi = ui && ui->IsPointerOverUi();
    }
    // Must be taken before the next line clears m_pressOnUi, or the release of a UI press would
    // reach the table.
    m_releaseOnUi = m_pressOnUi && input.GetMouseButtonUp(0);
    if (!input.GetMouseButton(0)) m_pressOnUi = false;
}

bool MenuTouch::GetButton() const {
    Refresh();
    return !m_pressOnUi && engine::Input::Get().GetMouseButton(0);
}
bool MenuTouch::GetButtonDown() const {
    Refresh();
    return !m_pressOnUi && engine::Input::Get().GetMouseButtonDown(0);
}
bool MenuTouch::GetButtonUp() const {
    Refresh();
    return !m_releaseOnUi && engine::Input::Get().GetMouseButtonUp(0);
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
    // The base update returns early while the host is paused, but these events are still raised.
    if (GetButtonDown()) onTouch.Invoke();
    if (GetButtonUp()) onRelease.Invoke();
}

void MenuTouch::LateUpdate() {
    Menu::LateUpdate();
    if (GetButton()) onDrag.Invoke(GetPosition());
}

} // namespace Rackline::CustomMenu
