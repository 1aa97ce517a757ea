#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Korvane::UI::CurrencyCore {

// One balance counter of the canvas screens. Its enum also names the currency of a price.
class CurrencyUI final : public engine::Behaviour {
public:
    // Bets and Bills are the profile's Gold and Gem indexes; Tickets has no balance.
    enum class Currency : int { Bets = 0, Bills = 1, Tickets = 2 };

    float hideDelay = 0.0f;
    engine::Ref<engine::ui::Text> text;
    Currency currency = Currency::Bets;

    void RefreshUI();
    void Show();
    void Hide();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine ChangeState(bool state);
    engine::RoutineHandle m_routine;
    engine::Event<>::Handle m_subscription = 0;
};

} // namespace Korvane::UI::CurrencyCore
