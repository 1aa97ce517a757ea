#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <vector>

// The older two-currency bar (label 0 gold, label 1 gems) with its count-up after a change of
// balance. A running count-up, its after-delay included, keeps the older screens busy.
class CurrencyGUI final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::Text>> m_currencyLabels;
    std::vector<engine::Ref<engine::ui::Button>> m_currencyButtons;
    bool m_inCurrencyAnimation = false;

    bool inAnimamtion() const { return m_inCurrencyAnimation; }

    // A positive duration counts label `currency` from what it shows to the balance; otherwise
    // both labels take their balances at once and onFinish is not called.
    void UpdateGoldGUI(int currency, float animatedDuration, float afterDelay, std::function<void()> onFinish);
    void UpdateGoldGUI(int currency, float animatedDuration) { UpdateGoldGUI(currency, animatedDuration, 0.0f, {}); }
    void UpdateGoldGUI();
    void OnUnlock();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CountUp(int currency, float duration, float afterDelay, std::function<void()> onFinish);
    engine::ui::Text* Label(int index) const;
};
