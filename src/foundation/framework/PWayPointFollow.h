#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/framework/AbsWayFollowType.h"
#include "foundation/framework/PWayPointDefiner.h"

#include <memory>
#include <optional>

namespace Plimber {

// Walks its own object along a way-point path with one of the movement strategies, each frame or
// each physics step.
class PWayPointFollow : public engine::Behaviour {
public:
    enum class FollowType { MoveTowards = 0, Lerp = 1, SimpleRigid = 2, SimpleNavMesh = 3 };

    FollowType m_type = FollowType::MoveTowards;
    bool m_braskStep = false; // true: advance in the physics step
    engine::Ref<PWayPointDefiner> m_wayPointDefiner;
    float m_speed = 1.0f;
    float m_minGoalDistance = 0.1f;

    // Disposes the strategy in use and starts one of the given type on this object.
    void ChangeFollowType(FollowType type);
    // One step of the walk.
    void UpdateFunction();

    const std::optional<PWayPointDefiner::PathEnumerator>& currentPosition() const { return m_currentPosition; }
    AbsWayFollowType* followType() const { return m_followType.get(); }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    std::optional<PWayPointDefiner::PathEnumerator> m_currentPosition;
    std::unique_ptr<AbsWayFollowType> m_followType;
};

} // namespace Plimber
