/*
 * Keeps two balance labels in step with the profile, either at once or by counting up over time.
 * The animated update starts CountUp only when the label exists and the bar is active; otherwise
 * it falls back to the plain refresh of both labels. CountUp holds the busy flag from its first
 * step until the after-delay ends, and OnDisable clears it too.
 */
#include "ingame_ui/CurrencyGUI.h"

#include "data/Profile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <charconv>

namespace {

// Reads the leading digits only: "250" gives 250, while an empty or non-numeric label gives 0.
int Shown(const engine::ui::Text& label) {
    int value = 0;
    const std::string& t = label.text;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

} // namespace

engine::ui::Text* CurrencyGUI::Label(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_currencyLabels.size()) return nullptr;
    return m_currencyLabels[static_cast<size_t>(index)].Get();
}

void CurrencyGUI::UpdateGoldGUI(int currency, float animatedDuration, float afterDelay,
                                std::function<void()> onFinish) {
    // CountUp dereferences the label before its first check, so the label must be known to exist
    // here.
    if (animatedDuration > 0.0f && Label(currency) && isActiveAndEnabled()) {
        StartRoutine(CountUp(currency, animatedDuration, afterDelay, std::move(onFinish)));
        return;
    }
    UpdateGoldGUI();
}

void CurrencyGUI::UpdateGoldGUI() {
    Profile* profile = Profile::current();
    if (!profile) return;
    if (auto* gold = Label(0)) gold->SetText(std::to_string(profile->GetCurrency(Currency::Gold)));
    if (auto* gems = Label(1)) gems->SetText(std::to_string(profile->GetCurrency(Currency::Gem)));
}

engine::Routine CurrencyGUI::CountUp(int currency, float duration, float afterDelay, std::function<void()> onFinish) {
    m_inCurrencyAnimation = true;
    Profile* profile = Profile::current();
    const int start = Shown(*Label(currency));
    // Without a profile the target equals the start, so the number stands still for the duration.
    const int target = profile ? profile->GetCurrency(static_cast<::Currency>(currency)) : start;
    float t = 0.0f;
    while (true) {
        // Unscaled time keeps the count moving when the game's time scale is zero.
        t += engine::Time::Get().unscaledDeltaTime;
        engine::ui::Text* label = Label(currency);
        // Looked up again on each frame, as the label may be destroyed while the routine is
        // suspended.
        if (!label) break;
        // Counting 100 to 200 over 0.5 s shows 150 at 0.25 s; from 0.5 s on the integer target is
        // written directly, free of float rounding.
        if (t / duration >= 1.0f) {
            label->SetText(std::to_string(target));
            break;
        }
        label->SetText(std::to_string(engine::Mathf::RoundToInt(
            engine::Mathf::Lerp(static_cast<float>(start), static_cast<float>(target), t / duration))));
        co_await engine::NextFrame{};
    }
    if (afterDelay > 0.0f) co_await engine::WaitSeconds{afterDelay};
    // Cleared before the callback, so onFinish already sees the bar as idle.
    m_inCurrencyAnimation = false;
    if (onFinish) onFinish();
}

void CurrencyGUI::OnUnlock() {
    if (m_currencyButtons.size() < 2 || !m_currencyButtons[0] || !m_currencyButtons[1]) return;
    for (auto& b : m_currencyButtons)
        b->interactable = true;
}

void CurrencyGUI::OnEnable() {
    UpdateGoldGUI();
}

// A disabled bar drops its count-up; left set, the flag would keep the older menus busy for good.
void CurrencyGUI::OnDisable() {
    m_inCurrencyAnimation = false;
}
