/*
 * Rewrites a text from the free-coins timer at a set interval while enabled, using the lookup and
 * wording of FreeGoldButton. Enabling without a timer deactivates the object before the routine
 * starts; disabling stops the routine and disables the timer through its manager.
 */
#include "menus/GameTimerLabelUpdate.h"

#include "engine/core/GameObject.h"
#include "foundation/framework/GameTimer.h"
#include "foundation/framework/GameTimerManager.h"
#include "menus/FreeGoldButton.h"

void GameTimerLabelUpdate::Awake() {
    if (!m_label) m_label = GetComponent<engine::ui::Text>();
}

void GameTimerLabelUpdate::OnEnable() {
    if (!FreeGoldButton::FreeCoinsTimer()) {
        gameObject().SetActive(false);
        return;
    }
    StartRoutine(Refresh());
}

void GameTimerLabelUpdate::OnDisable() {
    StopAllRoutines();
    if (GameTimerManager::hasInstance()) GameTimerManager::instance()->DisableTimer(FreeGoldButton::TIMER_ID);
}

engine::Routine GameTimerLabelUpdate::Refresh() {
    while (true) {
        // Updating before the wait keeps old text from standing for a whole interval.
        UpdateLabel();
        co_await engine::WaitSeconds{m_updateInterval};
    }
}

void GameTimerLabelUpdate::UpdateLabel() {
    if (GameTimer* timer = FreeGoldButton::FreeCoinsTimer(); timer && m_label)
        m_label->SetText(FreeGoldButton::LabelText(*timer));
}
