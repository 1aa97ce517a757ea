#include "boot/MenuController.h"

#include "boot/MenuControllerGenerator.h"

namespace Rackline::CustomMenu {

void MenuController::OnDestroy() {
    if (MenuControllerGenerator::controller() == this) MenuControllerGenerator::SetController(nullptr);
}

} // namespace Rackline::CustomMenu
