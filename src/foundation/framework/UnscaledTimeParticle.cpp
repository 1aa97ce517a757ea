/*
 * Advances the particle system by unscaled time while the time scale is near zero.
 */
#include "foundation/framework/UnscaledTimeParticle.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

void UnscaledTimeParticle::Awake() {
    particleSystem = GetComponent<engine::ParticleSystem>();
}

void UnscaledTimeParticle::Update() {
    const auto& time = engine::Time::Get();
    // Scales under 0.01 count as paused; from 0.01 upwards nothing is added here.
    if (particleSystem && time.timeScale < 0.01f)
        particleSystem->Simulate(static_cast<float>(time.unscaledDeltaTime), true, false);
}
