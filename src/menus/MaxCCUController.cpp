/*
 * While enabled, a connection to the master hides the popup, stops a running retry and disables
 * the component again; while disabled, it is ignored.
 */
#include "menus/MaxCCUController.h"

#include "ingame_ui/PopupMan.h"

void MaxCCUController::Awake() {
    InitSinglenton(false);
    SetEnabled(false);
}

void MaxCCUController::Enable() {
    if (!enabled()) SetEnabled(true);
}

void MaxCCUController::OnConnectedToMaster() {
    if (!enabled()) return;
    if (PopupMan::hasInstance()) PopupMan::instance()->Hide();
    if (m_retry.IsRunning()) StopRoutine(m_retry);
    SetEnabled(false);
}

engine::Routine MaxCCUController::OnMaxCCURetry() {
    co_return;
}
