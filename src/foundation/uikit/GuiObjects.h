#pragma once

#include "engine/core/Behaviour.h"

namespace Rackline::CustomMenu {

// Spreads the menu's children across the screen's width for its aspect and puts the menu on "GUI".
class GuiObjects final : public engine::Behaviour {
public:
    float editorScreenWidth = 960.0f;
    float editorScreenHeight = 640.0f;

    void Awake() override;
};

} // namespace Rackline::CustomMenu
