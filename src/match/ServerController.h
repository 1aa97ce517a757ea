#pragma once

#include "data/HolesTypes.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "table/MatchStateHolder.h"

#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

class LogicAI;
class MasterServerGUI;
class ServerMessenger;

// The match state holder: carries one match across the scene change (its definition, both
// players, the prize, whose turn it is, the last result) and owns the turn switch.
class ServerController : public MatchStateHolder {
public:
    struct HolePoints {
        int id = 0;
        int points = 0;
    };
    // The relay server's pairing record of one player; `otherPlayer` is the partner, null while waiting.
    struct ServerPlayer {
        std::string name;
        int coins = 0;
        int prize = 0;
        int networkPlayer = 0;
        ServerPlayer* otherPlayer = nullptr;
    };
    // The network id the relay server's own messages come from; players have ids above 0.
    static constexpr int RELAY_SERVER = 0;
    static constexpr const char* PLAYER_NAME_KEY = "RacklineMultyplayerServerTemplateDemoPlayerName";

    // The published holder (MatchStateHolder::serverController() as this type) and the computer
    // opponent on its object (LogicAI::logicAI()); null in practice.
    static ServerController* instance();
    static LogicAI* logicAI();
    // A holder is published and the match is not against the computer.
    static bool InOnlineMatch();

    // The relay server's pairing table, in arrival order (records stay put while others come and go).
    std::list<ServerPlayer> serverPlayers;
    // The relay server's turn draw: 0 or 1, uniform. Seeded, so a pairing run repeats.
    std::function<int()> drawTurn;
    // The opponent's ready flag arrived (the menu's matchmaking listens).
    engine::Event<bool> onPlayerReadyClient;

    ServerMessenger* serverMessenger = nullptr;
    MasterServerGUI* masterServerGUI = nullptr;

    bool isFirstPlayer = false;
    bool isSecondPlayer = false;
    int myNetworkPlayer = 0;
    int myLevel = -1;
    int otherLevel = -1;
    std::string otherImageURL;
    int startingShotPlayer = 0;
    int prize = 20;
    int coins = 500;
    int otherCoins = 500;
    int highScore = 0;
    int otherHighScore = 0;
    int minCoins = 10;
    int maxCoins = 100000000;
    bool menuButtonsIsActive = false;
    bool LastGameWinner = false;
    engine::Event<> onReceivedName;

    // The match definition and reward of the current match; SetMatch copies what the referee and
    // the table read into the fields below.
    std::optional<MatchDetails> Details;
    std::optional<MatchReward> Reward;
    bool hasDetails = false;
    GameRule rule = GameRule::Standard;
    int roomIdValue = -1;
    std::string roomKey;
    bool aiBotValue = false;
    int table = 0;
    float tableStatusMultiplier = 1.0f;
    float timeLimit = 0.0f;
    HolesTypes holeTypes = HolesTypes::None;
    std::vector<int> blockedHoles;
    std::vector<HolePoints> PointsPerHole;
    // The formation has a black; true without a named formation.
    bool HasBlackBall = true;
    int matchXP = 0;
    int goldReward = 0;

    ServerController();

    GameRule gameRule() const override { return rule; }
    int LevelNumber() const { return careerLevel; }
    int roomId() const { return hasDetails ? roomIdValue : -1; }
    bool aiBot() const { return hasDetails && aiBotValue; }

    void SetMatch(const MatchDetails& details, const MatchReward& reward);

    void Awake() override;
    void ChangeQueue(bool myTurn) override;
    void OnChanghAllIsSleeping(int otherPlayer) override;
    void ShotWithAI() override;
    static void ChangeQueueEvent(bool myTurn);
    void ResetLocaPlayerStatus();

    void SendRPCToServer(const std::string& message, const RpcArguments& args) override;
    void ForceSetBallMove(int otherPlayer, int id, const engine::Vec3& position, const engine::Vec3& velocity,
                          const engine::Vec3& angularVelocity) override;
    void OnShotCue(int otherPlayer) override;
    void SetOnMoveBall(int otherPlayer, const engine::Vec3& position) override;
    void ForceSetPosition(int otherPlayer, int id, const engine::Vec3& position) override;
    void OnUnselectBall(int otherPlayer) override;
    void StartMessagesFrequencyCheck() override;
    void StopMessagesFrequencyCheck() override;
    void CacheReconnectFlags(bool moveInTable, bool needToChangeQueue) override;
    void SendRPCToNetworkPlayer(const std::string& message, int player, const RpcArguments& args);
    // The relay operation of `message`: "<message>Client" with `args` to `otherPlayer`. The direct
    // route calls it on the sender's own holder, the relayed one on the relay server's.
    void RelayToPlayer(const std::string& message, int otherPlayer, const RpcArguments& args);
    // A quick-chat phrase to the opponent, by its key: the receiver shows it in its own language.
    void ShowOtherMessage(int otherPlayer, const std::string& key) {
        RelayToPlayer("ShowOtherMessage", otherPlayer, {key});
    }

    // What a transport hands over, on the main thread, one message at a time. The relay server's
    // holder runs its operation of that name; a player's holder the receiving one. Messages from
    // anyone but the relay server or this match's opponent, for another player, of an unknown name
    // or with arguments of the wrong kinds are dropped with a log line.
    void ReceiveAsServer(int sender, const std::string& message, const RpcArguments& args);
    void ReceiveAsClient(int sender, int addressee, const std::string& message, const RpcArguments& args);

    // Receiving operations the holder applies itself.
    void OnChangeQueueClient(bool myTurn);
    void SendNameClient(const std::string& name, int level, const std::string& imageURL);
    void SendMatchDetailsClient(int roomId);
    void SendResponseRequestClient();

    // Pairing: the transport's notice of this device's id, the relay server's pairing step and
    // removal, and each player's side of them.
    void SetMyNetworkPlayerClient(int player);
    void CheckPlayers(const std::string& name, int coins, int networkPlayer);
    void SetPlayerParameters(bool firstPlayer, bool isMyQueue, int player, int serverPrize);
    void DeletePlayer(int networkPlayer);
    void DeletePlayerClient();
    ServerPlayer* FindPlayer(int networkPlayer);
    void PlayerReady(int networkPlayer, bool status);
    void PlayerReadyClient(bool status);
    void SetCoinsToPlayerClient(int networkPlayer, int coins);
    void StartGame();
    // The turn the pairing gave, once the game started: the match scene's referee hands every new
    // match's first turn to the player, so the messenger gives it back to whoever the draw chose.
    std::optional<bool> pairedTurn;

private:
    int RelayKeyFrame() const;
    bool FromThisMatch(int sender, int addressee, const std::string& message, bool serverOnly) const;
    bool RelayForPartner(int sender, const std::string& message, const RpcArguments& args);
};
