/*
 * Destroys its own component outside an online match, before the singleton set-up is reached.
 */
#include "match/ConectionStateController.h"

#include "match/ServerController.h"

void ConectionStateController::Awake() {
    if (!ServerController::InOnlineMatch()) {
        engine::Destroy(static_cast<engine::Component*>(this));
        return;
    }
    InitSinglenton(false);
}
