#pragma once

#include "foundation/framework/AbsPoolableDovra.h"

namespace Plimber::Examples {

// A short-lived pooled object: back to its pool a second of game time after each spawn.
class PooledInstantiated : public AbsPoolableDovra {
public:
    static constexpr float LIFETIME = 1.0f;
    void OnSpawn() override;
    void OnDespawn() override {}

private:
    engine::Routine DespawnLater();
};

} // namespace Plimber::Examples
