/*
 * Adds two options to the slider: showing the knob's renderer only while canMove is set, and
 * putting the knob and value back on release.
 */
#include "foundation/uikit/SliderSprite.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Rackline::CustomMenu {

void SliderSprite::Awake() {
    Slider::Awake();
    if (slideObject) strPosition = slideObject->localPosition();
    ShowKnob();
}

void SliderSprite::Update() {
    // The base runs first, so canMove is already false in the frame of the release.
    Slider::Update();
    ShowKnob();
    if (menu && menu->GetButtonUp() && ressetValue && slideObject) {
        slideObject->SetLocalPosition(strPosition);
        Value = valueToResset;
    }
}

void SliderSprite::ShowKnob() {
    if (!hideSliderObjectThenUp || !slideObject) return;
    if (auto* r = slideObject->gameObject().GetComponent<engine::Renderer>()) r->SetEnabled(canMove);
}

} // namespace Rackline::CustomMenu
