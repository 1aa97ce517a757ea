#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

class GameTimer;

// The older menu's free-coins button on the regenerating timer "freeCoins". No timer of that
// name is ever made, so the button hides itself rather than sit there inert.
class FreeGoldButton final : public engine::Behaviour {
public:
    static constexpr const char* TIMER_ID = "freeCoins";
    static constexpr int FREE_GOLD = 50;

    float m_updateInterval = 0.9f;
    engine::Ref<engine::ui::Text> m_label;
    engine::Ref<engine::ui::Button> m_btn;

    // The label for a timer: its charges, or the time to the next one.
    static std::string LabelText(const GameTimer& timer);
    static GameTimer* FreeCoinsTimer();

    void GetFreeCoins();
    void UpdateLabel();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Refresh();
};
