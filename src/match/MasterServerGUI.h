#pragma once

#include "engine/core/Behaviour.h"
#include "table/RpcArgument.h"

#include <string>

// Where the match state holder would reach a network transport. This build has none: it never
// connects and drops every send. Its one live duty is publishing the holder and the computer
// opponent of its own object whenever that object is enabled.
class MasterServerGUI : public engine::Behaviour {
public:
    std::string gameName = "Player Name";

    static bool connected() { return false; }
    static void Connect() {}
    static void Disconnect() {}
    static void DisconnectOnBoot() {}

    void Awake() override;
    void OnEnable() override;

    // A transport would override these.
    virtual void SendRPCToServer(const std::string& message, const RpcArguments& args);
    virtual void SendRPCToNetworkPlayer(const std::string& message, int player, const RpcArguments& args);
    virtual void SetCoinsToPlayer(int networkPlayer, int coins);
    void ShowGUI() {}
    void ShowServerGUI() {}
};
