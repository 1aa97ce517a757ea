#pragma once

#include "engine/core/Behaviour.h"

namespace Rackline::CustomMenu {

// Hands this object's camera to the match-scene controller as its GUI camera.
class GuiCamera final : public engine::Behaviour {
public:
    void Awake() override;
};

} // namespace Rackline::CustomMenu
