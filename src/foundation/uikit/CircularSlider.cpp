/*
 * Follows a drag from press to release. A press on the pad's own collider selects it and shows the
 * knob, moves place the knob and publishes its offsets, and a release returns it to the position
 * recorded in Start. The host's cue rotation is switched off for the time of the drag.
 */
#include "foundation/uikit/CircularSlider.h"

#include "engine/core/GameObject.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "foundation/uikit/MenuHost.h"

#include <algorithm>

namespace Rackline::CustomMenu {

void CircularSlider::ShowKnob(bool shown) {
    if (!engine::IsAlive(touch)) return;
    if (auto* r = touch->gameObject().GetComponent<engine::Renderer>()) r->SetEnabled(shown);
}

void CircularSlider::Awake() {
    ShowKnob(false);
}

void CircularSlider::Start() {
    if (engine::IsAlive(touch)) strPosition = touch->position();
}

bool CircularSlider::IsOwnCollider(const engine::RaycastHit& hit) const {
    // The null test matters: a hit on nothing would otherwise equal a missing collider.
    return hit.collider && hit.collider == GetComponent<engine::Collider>();
}

bool CircularSlider::OnButtonDown(const engine::RaycastHit& hit) {
    if (!IsOwnCollider(hit)) return false;
    if (MenuHost* host = MenuHost::Current()) host->SetCanRotateCue(false);
    isSelected = true;
    ShowKnob(true);
    return true;
}

bool CircularSlider::OnButton(const engine::RaycastHit& hit) {
    if (!isSelected) return false;
    engine::Vec3 knob;
    if (IsOwnCollider(hit) && glm::length(hit.point - strPosition) < radius) {
        knob = hit.point;
    } else {
        engine::Vec3 d = hit.point - strPosition;
        // Removes the part along the camera's view, so a hit far behind the pad moves the knob to
        // the rim without pulling it in depth.
        if (engine::IsAlive(cueCamera)) d -= engine::VectorMath::Project(d, cueCamera->transform().forward());
        knob = strPosition + radius * engine::VectorMath::Normalized(d);
    }
    if (engine::IsAlive(touch)) touch->SetPosition(knob);
    // Offsets are taken from the pad's position, while the radius limit is measured from the
    // knob's rest position; the clamp covers any difference. With radius 2, an offset of 1 gives
    // 0.5 and 2.5 gives 1. The radius must be above 0.
    const engine::Vec3 offset = knob - transform().position();
    const float ox = glm::dot(offset, transform().right());
    const float oz = glm::dot(offset, transform().forward());
    displacementX = std::clamp(ox / radius, -1.0f, 1.0f);
    displacementZ = std::clamp(oz / radius, -1.0f, 1.0f);
    if (CircularSliderPress.HasListeners()) CircularSliderPress.Fire(this);
    return true;
}

bool CircularSlider::OnButtonUp() {
    // Done before the selection test, so a release gives rotation back even when this pad was not
    // being dragged.
    if (MenuHost* host = MenuHost::Current()) host->SetCanRotateCue(true);
    if (!isSelected) return false;
    isSelected = false;
    if (engine::IsAlive(touch)) touch->SetPosition(strPosition);
    ShowKnob(false);
    // Zeroed without firing the event; code that reads the fields sees the pad at rest.
    displacementZ = 0.0f;
    displacementX = 0.0f;
    return true;
}

} // namespace Rackline::CustomMenu
