#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/uikit/BackManager.h"

#include <vector>

namespace Korvane::Core {

// Lifecycle events of its object for scenes to wire, an optional back-button registration while
// enabled, and transforms kept at its position.
class DovraEvents final : public engine::Behaviour {
public:
    engine::PersistentEvent<> onStart, onEnable, onDisable, onBack;
    std::vector<engine::Ref<engine::Transform>> syncPosition;
    // Below 0: no back registration.
    int backOrder = -1;

    const BackManager::Config& BackConfig() const { return m_config; }

    void ToggleActive(bool state);
    // Activates the object (which runs the enable step); nothing when it already is active.
    void Active();
    void Deactive();
    void ResetLocalPosition();
    void Back() { onBack.Invoke(); }

    void Awake() override;
    void Start() override { onStart.Invoke(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DisableStep();
    BackManager::Config m_config;
};

} // namespace Korvane::Core
