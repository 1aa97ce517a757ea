#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, the one on stays on when tapped.
class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // A toggle turned on: the others go off.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    // The toggles that are on, in registration order (the first is the one shown as chosen).
    void ActiveToggles(std::vector<Toggle*>& out) const;
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff();
    const std::vector<Toggle*>& toggles() const { return m_toggles; }
    void OnDestroy() override;

private:
    std::vector<Toggle*> m_toggles;
};

} // namespace engine::ui
