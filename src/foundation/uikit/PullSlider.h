#pragma once

#include "engine/ui/Slider.h"

// A slider pulled rather than pointed at: a press leaves the value alone, and dragging sets it
// from how far the pointer has moved since the press, along the slider's direction. A tap does
// nothing, and going back to where the press began returns to the minimum.
class PullSlider : public engine::ui::Slider {
public:
    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnDrag(const engine::ui::PointerEventData& e) override;

    // The fraction of the track between two canvas points, along the slider's direction, in [0, 1].
    float PullBetween(engine::Vec2 pressCanvas, engine::Vec2 nowCanvas) const;
};
