/*
 * On Awake, passes the camera found on its own object to the registered host, and does nothing
 * without one.
 */
#include "foundation/uikit/GuiCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "foundation/uikit/MenuHost.h"

namespace Rackline::CustomMenu {

void GuiCamera::Awake() {
    if (MenuHost* host = MenuHost::Current()) host->SetGuiCamera(GetComponent<engine::Camera>());
}

} // namespace Rackline::CustomMenu
