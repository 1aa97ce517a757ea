/*
 * Shows one profile balance in a label, refreshed when the object is enabled and whenever the
 * profile reports a currency change. Show and Hide switch the whole object after a delay and share
 * one routine handle.
 */
#include "ingame_ui/CurrencyUI.h"

#include "data/Profile.h"
#include "engine/core/GameObject.h"

namespace Korvane::UI::CurrencyCore {

void CurrencyUI::RefreshUI() {
    Profile* profile = Profile::current();
    // A ticket price has no balance to show: the label keeps what it holds.
    if (!text || !profile || currency == Currency::Tickets) return;
    text->SetText(std::to_string(profile->GetCurrency(static_cast<::Currency>(currency))));
}

void CurrencyUI::Show() {
    // Cancels a pending switch, so the latest of Show and Hide wins.
    StopRoutine(m_routine);
    m_routine = StartRoutine(ChangeState(true));
}

void CurrencyUI::Hide() {
    StopRoutine(m_routine);
    m_routine = StartRoutine(ChangeState(false));
}

engine::Routine CurrencyUI::ChangeState(bool state) {
    // The delay applies to showing as well as hiding.
    co_await engine::WaitSeconds{hideDelay};
    gameObject().SetActive(state);
}

void CurrencyUI::Awake() {
    if (Profile* profile = Profile::current())
        m_subscription = profile->OnCurrencyUpdate.Add([this] { RefreshUI(); }, this);
}

void CurrencyUI::OnEnable() {
    RefreshUI();
}

void CurrencyUI::OnDestroy() {
    if (Profile* profile = Profile::current()) profile->OnCurrencyUpdate.RemoveOwner(this);
}

} // namespace Korvane::UI::CurrencyCore
