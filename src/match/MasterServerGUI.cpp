/*
 * Awake sets the label and OnEnable hands components of the same object to two static holders, so
 * each later enable publishes them again; the three send methods have empty bodies and discard
 * their arguments.
 */
#include "match/MasterServerGUI.h"

#include "engine/core/GameObject.h"
#include "match/ServerController.h"
#include "table/LogicAI.h"

void MasterServerGUI::Awake() {
    gameName = "MasterServerGUI";
}

void MasterServerGUI::OnEnable() {
    ServerController* holder = GetComponent<ServerController>();
    MatchStateHolder::SetServerController(holder);
    LogicAI::SetLogicAI(GetComponent<LogicAI>());
    gameObject().SetName("MasterServerGUI");
}

void MasterServerGUI::SendRPCToServer(const std::string&, const RpcArguments&) {}
void MasterServerGUI::SendRPCToNetworkPlayer(const std::string&, int, const RpcArguments&) {}
void MasterServerGUI::SetCoinsToPlayer(int, int) {}
