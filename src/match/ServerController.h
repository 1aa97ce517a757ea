#pragma once

#include "data/HolesTypes.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "table/MatchStateHolder.h"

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

    // The published holder (MatchStateHolder::serverController() as this type) and the computer
    // opponent on its object (LogicAI::logicAI()); null in practice.
    static ServerController* instance();
    static LogicAI* logicAI();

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
    // A quick-chat phrase to the opponent, by its key: the receiver shows it in its own language.
    void ShowOtherMessage(int otherPlayer, const std::string& key) {
        SendRPCToServer("ShowOtherMessageClient", {otherPlayer, key});
    }
};
