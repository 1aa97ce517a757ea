/*
 * Steers an object towards a point by turning it about the vertical axis and moving its rigid body
 * along its own forward direction. Init collects both components, and a step without either does
 * nothing.
 */
#include "foundation/framework/WayFollowSimpleRigid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/InternalObjectExtensions.h"

namespace Plimber {

void WayFollowSimpleRigid::Init(engine::GameObject& goRef) {
    transform = &goRef.transform();
    rigid = goRef.GetComponent<engine::Rigidbody>();
    if (rigid) return;
    if (DebugU::enabled())
        engine::Log::Warning(
            Internal::ObjectExtensions::GetClassLogPrefix<WayFollowSimpleRigid>(EnclosingType::Brackets) +
            " This follow type requires the components Transform and Rigidbody");
    Dispose();
}

void WayFollowSimpleRigid::UpdateFunction(const engine::Vec3& target, float speed) {
    engine::Transform* t = transform.Get();
    engine::Rigidbody* body = rigid.Get();
    if (!t || !body) return;
    const float dt = engine::Time::Get().deltaTime;
    const engine::Quat look = engine::Rotation::LookRotation(target - t->position());
    // Each step turns by a share of the rest: 0.02 * 5 = 0.1 at a deltaTime of 0.02.
    t->SetRotation(engine::Rotation::Slerp(t->rotation(), look, dt * 5.0f));
    // Drops pitch and roll, so the object stays upright.
    t->SetEulerAngles(engine::Vec3(0.0f, t->eulerAngles().y, 0.0f));
    // Forward is read after the turn, so the path bends towards the target as the heading catches
    // up.
    body->MovePosition(t->position() + t->forward() * speed * dt);
}

} // namespace Plimber
