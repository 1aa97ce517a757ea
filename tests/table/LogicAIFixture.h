#pragma once

#include "TableFixture.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"

#include <memory>
#include <string>
#include <vector>

class LogicAI;
class TargetsAI;

namespace aitest {

// The computer's side of a match: its turn until a test hands the turn back.
class ComputerTurnHolder : public MatchStateHolder {
public:
    GameRule gameRule() const override { return GameRule::Standard; }
    void ChangeQueue(bool) override {}
    void OnChanghAllIsSleeping(int) override {}
};

// Rules that only watch: the first thing the cue ball touched, and the potted balls.
class WatchingReferee : public Referee {
public:
    std::vector<std::string> cueBallContacts;
    std::vector<std::pair<BallController*, int>> potted; // ball and pocket id
    void BallCollision(BallController& ball, const engine::Collision& collision) override;
    void PotBall(HoleController& hole, BallController& ball) override;
    void OnShot() override { cueBallContacts.clear(); }
    void StartCalculateShotTime(float) override {
        ShotCurrentTime = 30.0f;
        CalculateShotTime = true;
    }
    void TurnChanged(bool) override {}
    void TurnContinue(bool) override {}
    bool ValidateMovement(BallController*, bool, BallType) const override { return true; }
    void ValidatePoolPoints() override {}
    void RemoveTurn(int) override {}
    void ActivateMenuButtons(bool, bool) override {}
    void ShowGameInfoError(const std::string&, float) override {}
    void HideGameInfoError() override {}
};

// The practice fixture table in a match against the computer: a holder whose turn is the
// computer's, the computer opponent registered, and an aim point at every pocket.
class ComputerTable {
public:
    // With a referee the rules' flags (groups, break, pause) are there for the computer to read.
    explicit ComputerTable(int skill, bool withReferee = true);

    tabletest::TableFixture& table() { return *m_table; }
    CueController& cue() { return m_table->cue(); }
    LogicAI& ai() { return *m_ai; }
    TargetsAI& targets() { return *m_targets; }
    ComputerTurnHolder& holder() { return *m_holder; }
    WatchingReferee* referee() { return m_referee; }
    int strokes() const { return m_strokes; }

    // Only the cue ball and the listed balls, each at its spot.
    void SetUp(const engine::Vec3& cueBall, const std::vector<std::pair<int, engine::Vec3>>& balls);
    // Every ball back on the table at its spot (index = ball id), gutters emptied.
    void Rerack(const std::vector<engine::Vec3>& spots);
    // Lets the table settle as the start of a turn finds it.
    void Settle();
    // Starts the computer's turn and steps until its stroke; false when none came in maxSeconds.
    bool PlayTurn(double maxSeconds = 10.0);

private:
    ComputerTurnHolder* m_holder = nullptr;
    WatchingReferee* m_referee = nullptr;
    std::unique_ptr<tabletest::TableFixture> m_table;
    LogicAI* m_ai = nullptr;
    TargetsAI* m_targets = nullptr;
    int m_strokes = 0;
};

} // namespace aitest
