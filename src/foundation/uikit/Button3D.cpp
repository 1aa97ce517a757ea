/*
 * Shows the state by enabling one of two renderers, and writes the caption after the base Awake.
 * Absent parts are skipped.
 */
#include "foundation/uikit/Button3D.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace Rackline::CustomMenu {

void Button3D::Awake() {
    Button::Awake();
    if (engine::IsAlive(text)) text->text = ButtonName;
}

void Button3D::SetState(bool s) {
    if (engine::IsAlive(ClickedObject)) ClickedObject->SetEnabled(s);
    if (engine::IsAlive(DefaultObject)) DefaultObject->SetEnabled(!s);
}

} // namespace Rackline::CustomMenu
