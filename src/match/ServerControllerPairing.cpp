/*
 * Matches waiting players two by two and carries the result to both. A device that learns its id
 * checks in at the relay server with its name and coins; CheckPlayers there either parks the
 * record in serverPlayers or links it with a waiting one and sends both sides their parameters,
 * names and start. Linked records point at each other, so DeletePlayer takes them out together. On
 * a player's side SetPlayerParameters must come before StartGame, which reads the turn it stored.
 */
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/storage/PreferenceStore.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"

// Pairing: a player's id notice and check-in, the relay server's pairing of two waiting players
// and its removal of one, and each player's side of the result.

void ServerController::SetMyNetworkPlayerClient(int player) {
    myNetworkPlayer = player;
    const std::string gameName = masterServerGUI ? masterServerGUI->gameName : myName;
    // Set before the preference key is built from it, so the saved coins are looked up under this
    // name. A saved 0 or a missing entry leaves `coins` as it was.
    myName = gameName;
    auto& prefs = engine::PreferenceStore::Current();
    if (const int saved = prefs.GetInt(myName + "_Coins", 0); saved > 0) coins = saved;
    prefs.SetString(PLAYER_NAME_KEY, gameName);
    SendRPCToServer("CheckPlayers", {myName, coins, myNetworkPlayer});
}

void ServerController::CheckPlayers(const std::string& name, int playerCoins, int networkPlayer) {
    // A player must hold at least the prize: with a prize of 20, 19 coins are turned away and 20
    // get in.
    if (playerCoins < prize) {
        SendRPCToNetworkPlayer("DeletePlayerClient", networkPlayer, {});
        return;
    }
    // A second check-in of the same id would pair a player with itself or hold it twice.
    if (FindPlayer(networkPlayer)) {
        engine::Log::Warning("[ServerController] player " + std::to_string(networkPlayer) +
                             " is already waiting or playing; check-in ignored");
        return;
    }
    for (ServerPlayer& waiting : serverPlayers) {
        if (waiting.otherPlayer) continue;
        // The two records link by address, which holds because a std::list does not move its
        // elements when another is added.
        ServerPlayer& newcomer =
            serverPlayers.emplace_back(ServerPlayer{name, playerCoins, prize, networkPlayer, &waiting});
        waiting.otherPlayer = &newcomer;
        const int draw = drawTurn ? drawTurn() : engine::Random::Shared().Range(0, 2);
        IsMyQueue = draw == 0;
        // The parameters go first: a player's FromThisMatch refuses the name message until
        // otherNetworkPlayer is set.
        SendRPCToNetworkPlayer("SetPlayerParameters", waiting.networkPlayer,
                               {true, IsMyQueue, newcomer.networkPlayer, prize});
        SendRPCToNetworkPlayer("SetPlayerParameters", newcomer.networkPlayer,
                               {false, IsMyQueue, waiting.networkPlayer, prize});
        // The pairing record has no level or picture: the holder's "unknown" values go with the name.
        SendRPCToNetworkPlayer("SendNameClient", waiting.networkPlayer, {newcomer.name, -1, std::string()});
        SendRPCToNetworkPlayer("SendNameClient", newcomer.networkPlayer, {waiting.name, -1, std::string()});
        SendRPCToNetworkPlayer("StartGame", waiting.networkPlayer, {});
        SendRPCToNetworkPlayer("StartGame", newcomer.networkPlayer, {});
        return;
    }
    serverPlayers.push_back(ServerPlayer{name, playerCoins, prize, networkPlayer, nullptr});
}

void ServerController::SetPlayerParameters(bool firstPlayer, bool isMyQueue, int player, int serverPrize) {
    otherNetworkPlayer = player;
    prize = serverPrize;
    // The flag is the first player's turn, sent alike to both sides. Draw 0 sends true: the first
    // player gets true == true, its turn, and the second true == false, not its turn. Draw 1 turns
    // both around.
    IsMyQueue = isMyQueue == firstPlayer;
    isFirstPlayer = firstPlayer;
    isSecondPlayer = !firstPlayer;
}

void ServerController::DeletePlayer(int networkPlayer) {
    for (auto it = serverPlayers.begin(); it != serverPlayers.end(); ++it) {
        if (it->networkPlayer != networkPlayer) continue;
        if (ServerPlayer* partner = it->otherPlayer) {
            SendRPCToNetworkPlayer("DeletePlayerClient", partner->networkPlayer, {});
            // Removing the partner leaves `it` valid, since a list invalidates only iterators to
            // the removed element.
            serverPlayers.remove_if([partner](const ServerPlayer& record) { return &record == partner; });
        }
        serverPlayers.erase(it);
        return;
    }
}

void ServerController::DeletePlayerClient() {
    MasterServerGUI::Disconnect();
}

ServerController::ServerPlayer* ServerController::FindPlayer(int networkPlayer) {
    for (ServerPlayer& record : serverPlayers)
        if (record.networkPlayer == networkPlayer) return &record;
    return nullptr;
}

void ServerController::PlayerReady(int networkPlayer, bool status) {
    SendRPCToNetworkPlayer("PlayerReadyClient", networkPlayer, {status});
}

void ServerController::PlayerReadyClient(bool status) {
    onPlayerReadyClient.Fire(status);
}

void ServerController::SetCoinsToPlayerClient(int networkPlayer, int playerCoins) {
    if (masterServerGUI) masterServerGUI->SetCoinsToPlayer(networkPlayer, playerCoins);
}

void ServerController::StartGame() {
    pairedTurn = IsMyQueue;
    OnChangeQueueClient(IsMyQueue);
    if (auto* menu = MenuControllerGenerator::controller())
        menu->LoadLevel("Game");
    else
        engine::Log::Warning("[ServerController] no match-scene controller to start the game");
}
