#pragma once

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"
#include "match/ServerMessenger.h"
#include "table/LogicAI.h"

namespace matchtest {

// The persistent "Controller" a match finds, with its server child: the transport, the match state
// holder, the messenger and, with `computer`, the computer opponent.
struct MatchController {
    Rackline::CustomMenu::MenuController* menu = nullptr;
    ServerController* holder = nullptr;
    LogicAI* computer = nullptr;
};

inline MatchController MakeMatchController(bool computer) {
    MatchController made;
    engine::GameObject* controller = engine::GameObject::Create("Controller");
    engine::DontDestroyOnLoad(controller);
    made.menu = controller->AddComponent<Rackline::CustomMenu::MenuController>();
    made.menu->playWithAI = true;
    MenuControllerGenerator::SetController(made.menu);
    engine::GameObject* server = engine::GameObject::Create("Server", &controller->transform());
    server->SetActive(false);
    server->AddComponent<MasterServerGUI>();
    made.holder = server->AddComponent<ServerController>();
    server->AddComponent<ServerMessenger>();
    if (computer) made.computer = server->AddComponent<LogicAI>();
    server->SetActive(true);
    return made;
}

} // namespace matchtest
