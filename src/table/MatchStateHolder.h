#pragma once

#include "data/GameRule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "table/RpcArgument.h"

#include <string>

// The match state holder as the table sees it: whose turn it is, what the match is made of.
// The match subsystem implements it; a practice game has none.
class MatchStateHolder : public engine::Behaviour {
public:
    // The holder of the running match, or null (practice).
    static MatchStateHolder* serverController();
    static void SetServerController(MatchStateHolder* holder);

    bool IsMyQueue = true;
    int otherNetworkPlayer = 0;
    int careerLevel = 0;
    int maxShots = 0;
    bool ReduceShotsOnValidMove = false;
    bool opponentConnected = false;
    int ballsInPlay = 16;
    std::string BallFormation; // template name of the match's formation, empty for a generated rack
    std::string FormationText; // the match definition's formation string, may be empty
    std::string AICueID;
    std::string myName;
    std::string otherName;
    int detailsCost = 0;  // the match definition's stake
    int PointsTarget = 0; // points mode above 0

    engine::Event<bool> OnChangeQueueEvent;

    virtual GameRule gameRule() const = 0;
    virtual void ChangeQueue(bool myTurn) = 0;
    virtual void OnChanghAllIsSleeping(int otherPlayer) = 0;
    // The computer opponent takes its shot (against the computer, after the player's turn ended).
    virtual void ShotWithAI() {}

    // The online relay. Nothing connects a peer in this build, so the defaults send nothing; the
    // match's holder hands them to its transport.
    virtual void SendRPCToServer(const std::string& message, const RpcArguments& args) {
        (void)message;
        (void)args;
    }
    // One ball's key frame: "ForceSetBallMoveClient" with the cue controller's key-frame number.
    virtual void ForceSetBallMove(int otherPlayer, int id, const engine::Vec3& position, const engine::Vec3& velocity,
                                  const engine::Vec3& angularVelocity) {
        (void)otherPlayer, (void)id, (void)position, (void)velocity, (void)angularVelocity;
    }
    virtual void OnShotCue(int otherPlayer) { (void)otherPlayer; }
    // Ball in hand for the peer: the held cue ball's spot, its put-down position, the put-down itself.
    virtual void SetOnMoveBall(int otherPlayer, const engine::Vec3& position) { (void)otherPlayer, (void)position; }
    virtual void ForceSetPosition(int otherPlayer, int id, const engine::Vec3& position) {
        (void)otherPlayer, (void)id, (void)position;
    }
    virtual void OnUnselectBall(int otherPlayer) { (void)otherPlayer; }
    // The online watchdog's message-rate check around a shot, and the flags it keeps for a reconnect.
    virtual void StartMessagesFrequencyCheck() {}
    virtual void StopMessagesFrequencyCheck() {}
    virtual void CacheReconnectFlags(bool moveInTable, bool needToChangeQueue) {
        (void)moveInTable;
        (void)needToChangeQueue;
    }

    void OnDestroy() override;
};
