/*
 * Counts valid pots in a row and, from the third on, marks a random open pocket as lucky during
 * the player's turn. Potting the next ball there grants the chosen booster. The referee's and the
 * cue's events drive the resets: an invalid shot, a change of turn, a kept turn without a pot, or
 * the end of the game sets the count to zero and removes the mark.
 */
#include "match/PotComboController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "match/ComboBonusEffect.h"
#include "match/GameManager.h"
#include "match/LuckyPocketBooster.h"
#include "match/ServerController.h"
#include "table/HoleController.h"

#include <cstdio>

namespace Korvane::Core::Combo {

void PotComboController::Start() {
    GameManager* referee = gameManager ? gameManager : engine::Engine::Current().FindObjectOfType<GameManager>();
    Follow(referee);
    const ServerController* holder = ServerController::instance();
    // Without a state holder the turn is taken to be the player's.
    m_lastTurn = holder ? holder->IsMyQueue : true;
    m_combo = 0;
    DisableLuckyHole();
}

void PotComboController::Follow(GameManager* referee) {
    if (!referee) return;
    m_followed = referee;
    // Each subscription names this object as owner, which is how OnDestroy can remove them all; a
    // callback left behind would call into a destroyed object.
    referee->onTurnChange.Add([this](bool myTurn) { OnTurn(myTurn); }, this);
    referee->onTurnContinue.Add([this](bool myTurn) { OnTurn(myTurn); }, this);
    referee->onGameEnd.Add([this](bool won) { OnGameEnd(won); }, this);
    if (CueController* cue = referee->CueControllerOrNull())
        cue->OnEndShot.Add([this](const CueController::HitBallEvent& shot) { EndShot(shot); }, this);
}

void PotComboController::OnDestroy() {
    Singleton::OnDestroy();
    // The referee may be destroyed first, and its events with it.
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

void PotComboController::OnBallPotted(HoleController* hole, bool valid) {
    if (!valid) {
        ResetCombo();
        return;
    }
    // Counted before the check below, so the current pot is included. Pots 1 and 2 mark nothing,
    // pot 3 marks a pocket, and pot 4 can win there and then marks a new one, as the count is
    // still above 2.
    OnCombo();
    const ServerController* holder = ServerController::instance();
    // The opponent's valid pots raise the count too, but neither win a booster nor mark a pocket.
    if (holder && holder->IsMyQueue) {
        if (m_luckyHole && hole == m_luckyHole && !m_boosters.empty() && Booster) {
            Booster->GrantOne();
            // The icon flies to its button and goes by itself.
            if (ComboBonusEffect* effect = m_lastEffect.Get()) {
                const engine::Vec2 to = buttonPosition ? buttonPosition(Booster) : effect->AnchoredPosition();
                effect->MoveToScreenPosition(engine::Vec3(to, 0.0f));
                m_lastEffect.Reset();
            }
            GameManager* referee = m_followed ? m_followed : gameManager;
            // A booster is not used at once when only the last ball is left; the granted one is
            // kept all the same.
            if (m_instantUse && !(referee && referee->IsLastBall()) && Booster->CanUse()) Booster->UseFromCombo();
            Booster = nullptr;
        }
        DisableLuckyHole();
        if (m_combo > 2 && !m_boosters.empty()) EnableLuckyHole();
    }
    // OnTurn reads this to tell a kept turn with a pot from one without.
    m_lastTurnPoted = true;
}

void PotComboController::EnableLuckyHole() {
    if (m_boosters.empty()) return;
    std::vector<LuckyPocketBooster*> candidates;
    for (LuckyPocketBooster* booster : m_boosters)
        if (booster && !booster->Locked()) candidates.push_back(booster);
    if (candidates.empty()) return;
    engine::Random& rng = random ? *random : engine::Random::Shared();
    // The booster is drawn before the pocket. If no pocket can be chosen below, the booster stays
    // set but cannot be won, since the grant also needs m_luckyHole.
    Booster = candidates[static_cast<size_t>(rng.Range(0, static_cast<int>(candidates.size())))];
    GameManager* referee = m_followed ? m_followed : gameManager;
    if (!referee) return;
    const std::vector<HoleController*> open = referee->GetHoles(true);
    if (open.empty()) return;
    const int pockets = static_cast<int>(open.size());
    // Draws from a range a hundred times as wide and divides it back down: with 6 pockets, a draw
    // of 250 gives index 2, and 599 gives 5.
    m_luckyHole = open[static_cast<size_t>(rng.Range(0, pockets * 100) / 100)];
    engine::Camera* camera = m_worldCam ? m_worldCam : engine::Camera::main();
    // Without a canvas or camera the pocket is still lucky, only with no icon over it.
    if (!m_effectParent || !camera) return;
    const engine::Vec3 v = camera->WorldToViewportPoint(m_luckyHole->transform().position());
    // Viewport coordinates run from 0 to 1 from a corner, while the icon is placed from the
    // centre. On a width of 1000, 0.75 becomes 750 - 500 = 250.
    const engine::Vec2 at(v.x * m_uiSize.x - m_uiSize.x * 0.5f, v.y * m_uiSize.y - m_uiSize.y * 0.5f);
    ComboBonusEffect* effect = ComboBonusEffect::Create(*m_effectParent, at);
    effect->SetIcon(boosterIcon ? boosterIcon(Booster) : std::string());
    m_lastEffect = effect;
}

void PotComboController::DisableLuckyHole() {
    if (ComboBonusEffect* effect = m_lastEffect.Get()) effect->Destroy();
    m_lastEffect.Reset();
    m_luckyHole = nullptr;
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
        // The same side plays on but potted nothing valid since the last turn event, so the row is
        // broken.
        ResetCombo();
    }
    // Cleared on every turn event, so each pot keeps the row alive for one event only.
    m_lastTurnPoted = false;
}

void PotComboController::OnGameEnd(bool) {
    ResetCombo();
}

void PotComboController::DisplayComboEffect() {
    char text[16];
    // Pads to two digits, so a count of 3 reads "COMBO 03".
    std::snprintf(text, sizeof text, "COMBO %02d", static_cast<int>(m_combo));
    comboText = text;
}

} // namespace Korvane::Core::Combo
