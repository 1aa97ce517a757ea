#pragma once

#include "data/GameRule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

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

    engine::Event<bool> OnChangeQueueEvent;

    virtual GameRule gameRule() const = 0;
    virtual void ChangeQueue(bool myTurn) = 0;
    virtual void OnChanghAllIsSleeping(int otherPlayer) = 0;
    // The computer opponent takes its shot (against the computer, after the player's turn ended).
    virtual void ShotWithAI() {}

    void OnDestroy() override;
};
