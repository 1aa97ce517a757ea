/*
 * Keeps a ready flag for each of the two players and announces when both are set. The opponent's
 * flag comes in through the match state holder's event, and this player's goes out through the
 * same holder. Where no holder exists, the local flags still work and the calls to it are skipped.
 */
#include "menus/MenuMatchmakingController.h"

#include "match/ServerController.h"
#include "menus/MenuPreMatchGUI.h"

void MenuMatchmakingController::Awake() {
    // The opponent's flag arrives through the match state holder.
    if (ServerController* holder = ServerController::instance())
        holder->onPlayerReadyClient.Add([this](bool status) { Ready(1, status); }, this);
}

// The listener added in Awake captures this object, so it must be gone before the object is.
void MenuMatchmakingController::OnDestroy() {
    if (ServerController* holder = ServerController::instance()) holder->onPlayerReadyClient.RemoveOwner(this);
}

void MenuMatchmakingController::ClearValues() {
    inviteMatchmaking = false;
    m_creator = false;
    m_attemptingToJoin = false;
    m_leaving = false;
    m_joinAttempts = 0;
}

MenuMatchmakingController* MenuMatchmakingController::Init(MenuPreMatchGUI* preMatch) {
    ClearValues();
    m_preMatchRef = preMatch;
    return this;
}

void MenuMatchmakingController::StartValues() {
    ClearValues();
}

void MenuMatchmakingController::ResetMatchmakingValues() {
    if (ServerController* holder = ServerController::instance()) holder->ResetLocaPlayerStatus();
    ClearValues();
}

void MenuMatchmakingController::StartMatchmaking(const MatchDetails&) {}

void MenuMatchmakingController::StartGame() {
    if (ServerController* holder = ServerController::instance()) holder->StartGame();
}

// An index outside 0 and 1 is ignored. The event fires on each call that leaves both flags set, so
// repeating Ready(1, true) fires it again.
void MenuMatchmakingController::Ready(int index, bool value) {
    if (index < 0 || index > 1) return;
    m_ready[static_cast<size_t>(index)] = value;
    if (m_ready[0] && m_ready[1]) onPlayersReady.Fire();
}

// The local flag changes first, so onPlayersReady can fire before the opponent is told.
void MenuMatchmakingController::SetReady() {
    Ready(0, !m_ready[0]);
    if (ServerController* holder = ServerController::instance())
        holder->PlayerReady(holder->otherNetworkPlayer, m_ready[0]);
}

engine::Routine MenuMatchmakingController::ElapsedTimeRoutine() {
    co_return;
}

engine::Routine MenuMatchmakingController::StartMatchmakingRoutine() {
    co_return;
}

engine::Routine MenuMatchmakingController::ShowOpponentFound() {
    co_await engine::NextFrame{};
}
