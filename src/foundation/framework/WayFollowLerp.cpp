/*
 * Moves the transform a clamped share of the way to the target.
 */
#include "foundation/framework/WayFollowLerp.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Plimber {

void WayFollowLerp::UpdateFunction(const engine::Vec3& target, float speed) {
    engine::Transform* t = transform.Get();
    if (!t) return;
    // At deltaTime 0.02 and speed 5 the share is 0.1; the clamp prevents overshooting on long
    // frames.
    const float share = engine::Mathf::Clamp01(engine::Time::Get().deltaTime * speed);
    const engine::Vec3 at = t->position();
    t->SetPosition(at + (target - at) * share);
}

} // namespace Plimber
