#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <vector>

namespace engine::ui {
class Toggle;
class ToggleGroup;
} // namespace engine::ui

// Events over the toggle group on its object: whether any toggle is on, and which is the first on.
// Reported in the late step, after every toggle had its frame.
class ToggleGroupEvents final : public engine::Behaviour {
public:
    engine::PersistentEvent<bool> isAnyOn;
    engine::PersistentEvent<engine::ui::Toggle*> onToggleChange;

    engine::ui::ToggleGroup* Group() const { return m_group; }
    bool AnyLock() const { return m_anyLock; }
    engine::ui::Toggle* LastToggled() const { return m_last; }
    const std::vector<engine::ui::Toggle*>& IToggles() const { return m_toggles; }

    void AnyOn();
    void AllOff();
    void ToggleChanged(engine::ui::Toggle* toggle);

    void Awake() override;
    void LateUpdate() override;

private:
    engine::ui::ToggleGroup* m_group = nullptr;
    bool m_anyLock = false;
    engine::ui::Toggle* m_last = nullptr;
    std::vector<engine::ui::Toggle*> m_toggles;
};
