#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class ParticleSystem;
}

// Keeps a particle system moving while the game is paused.
class UnscaledTimeParticle : public engine::Behaviour {
public:
    engine::ParticleSystem* particleSystem = nullptr;

    void Awake() override;
    void Update() override;
};
