#include "match/ServerController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "match/MasterServerGUI.h"
#include "match/ServerMessenger.h"

ComputerOpponent* ServerController::logicAI = nullptr;

ServerController::ServerController() {
    careerLevel = -1;
    myName = "Player Name";
    otherName = "Player Name";
}

ServerController* ServerController::instance() {
    return dynamic_cast<ServerController*>(MatchStateHolder::serverController());
}

void ServerController::Awake() {
    if (!masterServerGUI) masterServerGUI = GetComponent<MasterServerGUI>();
    if (!serverMessenger) serverMessenger = GetComponent<ServerMessenger>();
}

void ServerController::ChangeQueue(bool myTurn) {
    IsMyQueue = myTurn;
    OnChangeQueueEvent.Fire(myTurn);
    const auto* menu = MenuControllerGenerator::controller();
    if (menu && menu->playWithAI) {
        if (!IsMyQueue) ShotWithAI();
        return;
    }
    SendRPCToServer("OnChangeQueue", {otherNetworkPlayer, !myTurn});
}

void ServerController::ShotWithAI() {
    if (serverMessenger) serverMessenger->ShotWithAI();
}

void ServerController::ChangeQueueEvent(bool myTurn) {
    if (ServerController* holder = instance()) holder->OnChangeQueueEvent.Fire(myTurn);
}

void ServerController::ResetLocaPlayerStatus() {
    IsMyQueue = true;
    isFirstPlayer = isSecondPlayer = false;
}

void ServerController::OnChanghAllIsSleeping(int otherPlayer) {
    SendRPCToNetworkPlayer("OnChanghAllIsSleeping", otherPlayer, {});
}

void ServerController::SendRPCToServer(const std::string& message, const RpcArguments& args) {
    if (masterServerGUI) masterServerGUI->SendRPCToServer(message, args);
}

void ServerController::SendRPCToNetworkPlayer(const std::string& message, int player, const RpcArguments& args) {
    if (masterServerGUI) masterServerGUI->SendRPCToNetworkPlayer(message, player, args);
}
