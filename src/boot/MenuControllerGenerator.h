#pragma once

#include "engine/core/Ref.h"

namespace Rackline::CustomMenu {
class MenuController;
}

// Holds the one persistent match-scene controller of the app run.
class MenuControllerGenerator {
public:
    // Empty before start-up made the controller, and once it is destroyed.
    static Rackline::CustomMenu::MenuController* controller();
    static void SetController(Rackline::CustomMenu::MenuController* value);

private:
    static engine::Ref<Rackline::CustomMenu::MenuController> s_controller;
};
