#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>

class MatchDetails;
class MenuPreMatchGUI;

// The menu's matchmaking ready state: both players' ready flags, and the start of the game once
// paired. Online play has no transport in this build, so the search itself does nothing.
class MenuMatchmakingController final : public engine::Behaviour {
public:
    bool inviteMatchmaking = false;
    // Both players are ready.
    engine::Event<> onPlayersReady;

    bool attemptingToJoin() const { return m_attemptingToJoin; }
    // Index 0 is this player, 1 the opponent.
    const std::array<bool, 2>& ready() const { return m_ready; }
    MenuPreMatchGUI* preMatchRef() const { return m_preMatchRef.Get(); }

    void Awake() override;
    void OnDestroy() override;

    MenuMatchmakingController* Init(MenuPreMatchGUI* preMatch);
    void StartValues();
    void ResetMatchmakingValues();
    void StartMatchmaking(const MatchDetails& details);
    void StartBotMatch() {}
    void StartGame();
    void Ready(int index, bool value);
    // Flips this player's flag and tells the opponent.
    void SetReady();

private:
    void ClearValues();
    engine::Routine ElapsedTimeRoutine();
    engine::Routine StartMatchmakingRoutine();
    engine::Routine ShowOpponentFound();

    bool m_attemptingToJoin = false;
    bool m_leaving = false;
    bool m_creator = false;
    bool m_gotoBot = false;
    int m_joinAttempts = 0;
    float m_timeSearching = 0.0f, m_totalSearchingTime = 0.0f, m_elapsedSeconds = 0.0f;
    std::array<bool, 2> m_ready{false, false};
    engine::Ref<MenuPreMatchGUI> m_preMatchRef;
    float m_elapsedUpdateDelay = 0.5f;
    float m_updateDelay = 0.0f;
};
