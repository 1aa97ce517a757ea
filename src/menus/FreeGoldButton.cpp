/*
 * Hands out FREE_GOLD per tap while the timer's count is above zero, and keeps the label and
 * button in step with it. The count lives in the GameTimer found under TIMER_ID; Refresh polls it
 * for display, and GetFreeCoins spends from it.
 */
#include "menus/FreeGoldButton.h"

#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/GameTimer.h"
#include "foundation/framework/GameTimerManager.h"

std::string FreeGoldButton::LabelText(const GameTimer& timer) {
    auto& loc = engine::ui::Localization::Current();
    if (timer.value() > 0) return loc.Format("MENU_GETFREECOINS", {std::to_string(FREE_GOLD)});
    return loc.Format("MENU_FREECOINSIN", {GameTimer::SpanText(timer.remainingSpan())});
}

// Looks the timer up afresh on each call and gives null when there is no manager, so callers check
// the result.
GameTimer* FreeGoldButton::FreeCoinsTimer() {
    GameTimerManager* manager = GameTimerManager::hasInstance() ? GameTimerManager::instance() : nullptr;
    return manager ? manager->GetTimer(TIMER_ID) : nullptr;
}

void FreeGoldButton::Awake() {
    if (!m_btn) m_btn = GetComponent<engine::ui::Button>();
    if (m_btn) m_btn->onClick.AddListener([this] { GetFreeCoins(); }, this);
}

void FreeGoldButton::OnEnable() {
    if (!FreeCoinsTimer()) {
        engine::Log::Info("[FreeGoldButton] no \"freeCoins\" timer; the button stays hidden");
        gameObject().SetActive(false);
        return;
    }
    StartRoutine(Refresh());
}

void FreeGoldButton::OnDisable() {
    StopAllRoutines();
    if (GameTimerManager::hasInstance()) GameTimerManager::instance()->DisableTimer(TIMER_ID);
}

// Loops without end; StopAllRoutines in OnDisable is what stops it, and OnEnable starts a new one.
engine::Routine FreeGoldButton::Refresh() {
    while (true) {
        UpdateLabel();
        co_await engine::WaitSeconds{m_updateInterval};
    }
}

void FreeGoldButton::GetFreeCoins() {
    GameTimer* timer = FreeCoinsTimer();
    // Checked again on the tap because the button's state is refreshed only at intervals and can
    // lag behind the timer.
    if (!timer || timer->value() <= 0) return;
    timer->Add(-1);
    if (Profile* profile = Profile::current())
        profile->AddCurrency(Currency::Gold, FREE_GOLD, true, true, Profile::CURRENCY_SOURCE_FREE, true);
    // Shows the spent claim at once instead of at the next interval.
    UpdateLabel();
}

void FreeGoldButton::UpdateLabel() {
    GameTimer* timer = FreeCoinsTimer();
    if (!timer) return;
    if (m_label) m_label->SetText(LabelText(*timer));
    const bool can = timer->value() > 0;
    if (m_btn && m_btn->interactable != can) m_btn->interactable = can;
}
