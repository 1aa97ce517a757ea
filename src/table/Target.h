#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

// Marks one of the computer's aim points inside a pocket.
class Target : public engine::Behaviour {
public:
    engine::Collider* targetCollider = nullptr;
};
