/*
 * Steps the transform towards the target by a distance, not a share: deltaTime 0.02 at speed 5
 * allows 0.1 units.
 */
#include "foundation/framework/WayFollowMoveTowards.h"

#include "engine/core/Time.h"
#include "engine/math/VectorMath.h"

namespace Plimber {

void WayFollowMoveTowards::UpdateFunction(const engine::Vec3& target, float speed) {
    engine::Transform* t = transform.Get();
    if (!t) return;
    t->SetPosition(engine::VectorMath::MoveTowards(t->position(), target, engine::Time::Get().deltaTime * speed));
}

} // namespace Plimber
