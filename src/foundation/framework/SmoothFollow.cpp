/*
 * Places a follower behind its target after the frame's other updates, then turns it to look at
 * the target. Without a live target it switches itself off, and SetTarget is what wakes it again.
 */
#include "foundation/framework/SmoothFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "foundation/framework/DebugU.h"

namespace Plimber {

void SmoothFollow::SetTarget(engine::Transform* t) {
    m_target = t;
    if (t && !enabled()) SetEnabled(true);
}

void SmoothFollow::LateUpdate() {
    if (!engine::IsAlive(m_target)) {
        m_target = nullptr;
        if (DebugU::enabled()) engine::Log::Warning("There is no target to SmoothFollow");
        SetEnabled(false);
        return;
    }
    const float dt = engine::Time::Get().deltaTime;
    const float wantedAngle = m_target->eulerAngles().y;
    const float wantedHeight = m_target->position().y + m_height;
    float angle = transform().eulerAngles().y;
    float height = transform().position().y;
    // Takes the short way round, by a share of the gap: speed 3 and a 0.02 s frame close 6 of 100
    // degrees.
    angle = engine::Mathf::LerpAngle(angle, wantedAngle, m_rotLerpSpeed * dt);
    height = engine::Mathf::Lerp(height, wantedHeight, m_hLerpSpeed * dt);
    const engine::Quat rotation = engine::Rotation::Euler(0.0f, angle, 0.0f);
    // The rotation is yaw only, so the distance is measured level and the eased height can replace
    // y.
    engine::Vec3 p = m_target->position() - rotation * engine::Vec3(0.0f, 0.0f, 1.0f) * m_distance;
    p.y = height;
    transform().SetPosition(p);
    transform().LookAt(m_target->position());
}

} // namespace Plimber
