#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Clips the children to this rectangle (its axis-aligned bounds on the canvas), for drawing and
// for the pointer.
class Mask final : public Behaviour {
public:
    // Draw this object's own graphic (a viewport background) or only use it as the clip.
    bool showMaskGraphic = true;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace engine::ui
