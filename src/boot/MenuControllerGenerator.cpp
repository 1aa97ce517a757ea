#include "boot/MenuControllerGenerator.h"

#include "boot/MenuController.h"

engine::Ref<Rackline::CustomMenu::MenuController> MenuControllerGenerator::s_controller;

Rackline::CustomMenu::MenuController* MenuControllerGenerator::controller() {
    return s_controller.Get();
}

void MenuControllerGenerator::SetController(Rackline::CustomMenu::MenuController* value) {
    s_controller = value;
}
