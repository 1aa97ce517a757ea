/*
 * Asks the engine to destroy this component as it wakes.
 */
#include "menus/GPGSInvitationPostMatchController.h"

#include "engine/core/GameObject.h"

void GPGSInvitationPostMatchController::Awake() {
    engine::Destroy(static_cast<engine::Component*>(this));
}
