/*
 * Removes its own component on waking and answers whether online play is occupied, asking its own
 * state, the older menu's screen and the matchmaking component in turn.
 */
#include "menus/GPGSInvitationController.h"

#include "engine/core/GameObject.h"
#include "menus/MainMenuGUI2.h"
#include "menus/MenuMatchController.h"
#include "menus/MenuMatchmakingController.h"

#include <cstring>

void GPGSInvitationController::Awake() {
    engine::Destroy(static_cast<engine::Component*>(this));
}

bool GPGSInvitationController::isBusy() const {
    if (m_state != State::NONE) return true;
    if (MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->state() == MenuStates::PreMatch) return true;
    if (!MenuMatchController::hasInstance()) return false;
    const auto* matchmaking = MenuMatchController::instance()->GetComponent<MenuMatchmakingController>();
    return matchmaking && matchmaking->attemptingToJoin();
}

// Keeping the state still clears the variant and stops the routines.
void GPGSInvitationController::ResetStates(bool keepCurState) {
    if (!keepCurState) m_state = State::NONE;
    m_variant = 0;
    StopAllRoutines();
}

std::vector<uint8_t> GPGSInvitationController::SendMyValues(float number, int64_t timestamp) {
    std::vector<uint8_t> bytes(1 + sizeof number + sizeof timestamp);
    bytes[0] = 65;
    // The copies go through memcpy because offsets 1 and 5 need not be aligned for a float or a
    // 64-bit integer.
    std::memcpy(bytes.data() + 1, &number, sizeof number);
    std::memcpy(bytes.data() + 1 + sizeof number, &timestamp, sizeof timestamp);
    return bytes;
}
