/*
 * Registers two factories that build their objects on request, each under the parent it is given.
 * They are linked by name: the controller stores the second template's name rather than an object,
 * so that template must be registered before the name is looked up.
 */
#include "scenes/ControllerTemplates.h"

#include "boot/MenuController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"
#include "match/ServerMessenger.h"
#include "table/LogicAI.h"

namespace scenes {

// Builds nothing itself. The lambdas capture no state, so each run gives a new, independent
// object.
void ControllerTemplates::Register() {
    auto& templates = engine::Templates::Get();
    templates.Register(CONTROLLER, [](engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::Create(CONTROLLER, parent);
        auto* controller = object->AddComponent<Rackline::CustomMenu::MenuController>();
        controller->masterServerGUIPrefab = MASTER_SERVER_GUI;
        return object;
    });
    templates.Register(MASTER_SERVER_GUI, [](engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::Create(MASTER_SERVER_GUI, parent);
        // Built inactive so the transport publishes a holder that already has its parts.
        object->SetActive(false);
        object->AddComponent<MasterServerGUI>();
        object->AddComponent<ServerController>();
        object->AddComponent<ServerMessenger>();
        object->AddComponent<LogicAI>();
        object->SetActive(true);
        return object;
    });
}

} // namespace scenes
