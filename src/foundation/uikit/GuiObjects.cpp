/*
 * Runs on Awake while a host is registered: scales the direct children's horizontal positions,
 * then moves the object to the GUI layer if that layer exists.
 */
#include "foundation/uikit/GuiObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/RenderSystem.h"
#include "foundation/uikit/MenuHost.h"

namespace Rackline::CustomMenu {

void GuiObjects::Awake() {
    if (!MenuHost::Current()) return;
    const auto& screen = engine::RenderSystem::Get();
    // Actual aspect over editor aspect: 1920x1080 against 960x640 gives 1.778 / 1.5 = 1.185, so a
    // child at x = 100 moves to about 118.5.
    const double ratio = (static_cast<double>(screen.screenWidth()) / screen.screenHeight()) /
                         (static_cast<double>(editorScreenWidth) / editorScreenHeight);
    for (engine::Transform* child : transform().children()) {
        engine::Vec3 p = child->localPosition();
        p.x = static_cast<float>(p.x * ratio);
        child->SetLocalPosition(p);
    }
    const int gui = engine::Layers::Get().NameToLayer("GUI");
    if (gui >= 0) gameObject().SetLayerRecursively(gui);
}

} // namespace Rackline::CustomMenu
