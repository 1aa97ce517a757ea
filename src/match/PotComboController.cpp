#include "match/PotComboController.h"

#include "engine/core/Engine.h"
#include "match/GameManager.h"
#include "match/ServerController.h"

#include <cstdio>

namespace Korvane::Core::Combo {

void PotComboController::Start() {
    GameManager* referee = gameManager ? gameManager : engine::Engine::Current().FindObjectOfType<GameManager>();
    Follow(referee);
    const ServerController* holder = ServerController::instance();
    m_lastTurn = holder ? holder->IsMyQueue : true;
    m_combo = 0;
    DisableLuckyHole();
}

void PotComboController::Follow(GameManager* referee) {
    if (!referee) return;
    m_followed = referee;
    referee->onTurnChange.Add([this](bool myTurn) { OnTurn(myTurn); }, this);
    referee->onTurnContinue.Add([this](bool myTurn) { OnTurn(myTurn); }, this);
    referee->onGameEnd.Add([this](bool won) { OnGameEnd(won); }, this);
    if (CueController* cue = referee->CueControllerOrNull())
        cue->OnEndShot.Add([this](const CueController::HitBallEvent& shot) { EndShot(shot); }, this);
}

void PotComboController::OnDestroy() {
    Singleton::OnDestroy();
    if (!engine::IsAlive(m_followed)) return;
    m_followed->onTurnChange.RemoveOwner(this);
    m_followed->onTurnContinue.RemoveOwner(this);
    m_followed->onGameEnd.RemoveOwner(this);
    if (CueController* cue = m_followed->CueControllerOrNull()) cue->OnEndShot.RemoveOwner(this);
}

void PotComboController::ResetCombo() {
    m_combo = 0;
    DisableLuckyHole();
}

void PotComboController::OnBallPotted(HoleController*, bool valid) {
    if (!valid) {
        ResetCombo();
        return;
    }
    OnCombo();
    // The lucky pocket needs booster buttons to grant from; none are placed in this scene yet.
    m_lastTurnPoted = true;
}

void PotComboController::OnCombo() {
    ++m_combo;
    if (m_combo >= 2) DisplayComboEffect();
}

void PotComboController::EndShot(const CueController::HitBallEvent& shot) {
    if (!shot.isMoveValid) ResetCombo();
}

void PotComboController::OnTurn(bool myTurn) {
    if (myTurn != m_lastTurn) {
        m_lastTurn = myTurn;
        ResetCombo();
    } else if (!m_lastTurnPoted) {
        ResetCombo();
    }
    m_lastTurnPoted = false;
}

void PotComboController::OnGameEnd(bool) {
    ResetCombo();
}

void PotComboController::DisplayComboEffect() {
    char text[16];
    std::snprintf(text, sizeof text, "COMBO %02d", static_cast<int>(m_combo));
    comboText = text;
}

} // namespace Korvane::Core::Combo
