/*
 * OnStart runs before the finish is scheduled, so it can still change m_duration.
 */
#include "foundation/framework/AbsFxInstance.h"

#include "engine/core/GameObject.h"

void AbsFxInstance::Start() {
    OnStart();
    Invoke(
        "OnFinish", [this] { OnFinish(); }, m_duration);
}

void SimpleFx::OnFinish() {
    engine::Destroy(&gameObject());
}
