/*
 * Moves its object towards the current point of a path walk and takes the next point once it is
 * close enough. The walk holds the target and a replaceable strategy does the moving. Awake sets
 * up both, and without either of them the step does nothing.
 */
#include "foundation/framework/PWayPointFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/InternalObjectExtensions.h"
#include "foundation/framework/WayFollowLerp.h"
#include "foundation/framework/WayFollowMoveTowards.h"
#include "foundation/framework/WayFollowSimpleRigid.h"

namespace Plimber {

void PWayPointFollow::Awake() {
    const PWayPointDefiner* path = m_wayPointDefiner.Get();
    if (!path) return;
    m_currentPosition = path->GetPathEnumerator(0);
    // A path with fewer than two points leaves the follower without a strategy, so it stays where
    // it is.
    if (!m_currentPosition->MoveNext()) return;
    // The object jumps to the first point, so the first step normally finds that goal reached and
    // turns to the second.
    if (engine::Transform* first = m_currentPosition->Current()) transform().SetPosition(first->position());
    ChangeFollowType(m_type);
}

void PWayPointFollow::ChangeFollowType(FollowType type) {
    // The old strategy is disposed before the new one is given the same object, so two never drive
    // it together.
    if (m_followType) m_followType->Dispose();
    m_followType.reset();
    switch (type) {
    case FollowType::MoveTowards:
        m_followType = std::make_unique<WayFollowMoveTowards>();
        break;
    case FollowType::Lerp:
        m_followType = std::make_unique<WayFollowLerp>();
        break;
    case FollowType::SimpleRigid:
        m_followType = std::make_unique<WayFollowSimpleRigid>();
        break;
    case FollowType::SimpleNavMesh:
        // The game has no navigation meshes, so there is no agent to drive.
        engine::Log::Warning(Internal::ObjectExtensions::GetClassLogPrefix<PWayPointFollow>(EnclosingType::Brackets) +
                             " No navigation-mesh agent in this game; the follower stays idle");
        // Returns before Init, as m_followType is null here; UpdateFunction checks for that.
        return;
    }
    m_followType->Init(gameObject());
}

void PWayPointFollow::UpdateFunction() {
    if (!m_currentPosition) return;
    engine::Transform* point = m_currentPosition->Current();
    if (!point || !m_followType) return;
    const engine::Vec3 target = point->position();
    m_followType->UpdateFunction(target, m_speed);
    // Measured after the strategy's call, with at most one advance per step.
    if (engine::VectorMath::Distance(transform().position(), target) < m_minGoalDistance) m_currentPosition->MoveNext();
}

void PWayPointFollow::Update() {
    // The flag is read on each call, so exactly one of Update and FixedUpdate drives the walk.
    if (!m_braskStep) UpdateFunction();
}

void PWayPointFollow::FixedUpdate() {
    if (m_braskStep) UpdateFunction();
}

} // namespace Plimber
