/*
 * Starts the despawn timer in OnSpawn, so each reuse from the pool gets its own.
 */
#include "foundation/framework/PooledInstantiated.h"

namespace Plimber::Examples {

void PooledInstantiated::OnSpawn() {
    StartRoutine(DespawnLater());
}

engine::Routine PooledInstantiated::DespawnLater() {
    co_await engine::WaitSeconds{LIFETIME};
    Despawn();
}

} // namespace Plimber::Examples
