#pragma once

#include "foundation/uikit/Slider.h"

namespace Rackline::CustomMenu {

// A slider whose knob can hide while idle and snap back on release.
class SliderSprite final : public Slider {
public:
    engine::Vec3 strPosition{0.0f};
    bool hideSliderObjectThenUp = false;
    bool ressetValue = false;
    float valueToResset = 0.0f;

    void Awake() override;
    void Update() override;

private:
    void ShowKnob();
};

} // namespace Rackline::CustomMenu
