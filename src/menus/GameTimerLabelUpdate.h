#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The older menu's free-coins label on the timer "freeCoins"; like its button it hides itself
// while no such timer exists.
class GameTimerLabelUpdate final : public engine::Behaviour {
public:
    float m_updateInterval = 0.9f;
    engine::Ref<engine::ui::Text> m_label;

    void UpdateLabel();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Refresh();
};
