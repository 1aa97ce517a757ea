#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

namespace engine {
class Transform;
}

// The computer's aim points of this table, one inside each pocket, in pocket-id order.
class TargetsAI : public engine::Behaviour {
public:
    std::vector<engine::Transform*> m_targets;

    const std::vector<engine::Transform*>& targets() const { return m_targets; }

    // Against the computer the points go to its opponent; any other match has no use for them.
    void Awake() override;
    // Drops the aim points at the listed 1-based positions (blocked or forbidden pockets).
    void Setup(const std::vector<int>& ignoreHolesID);
};
