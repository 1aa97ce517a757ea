/*
 * Starts a timed routine in Start that destroys the whole game object, not just this component,
 * after LIFETIME seconds.
 */
#include "foundation/framework/NormalInstantiated.h"

#include "engine/core/GameObject.h"

namespace Plimber::Examples {

void NormalInstantiated::Start() {
    StartRoutine(DestroyLater());
}

engine::Routine NormalInstantiated::DestroyLater() {
    co_await engine::WaitSeconds{LIFETIME};
    engine::Destroy(&gameObject());
}

} // namespace Plimber::Examples
