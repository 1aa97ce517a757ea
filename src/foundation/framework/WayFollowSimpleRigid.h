#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/framework/AbsWayFollowType.h"

namespace Plimber {

// Turns about the vertical towards the point and drives a kinematic body forward.
class WayFollowSimpleRigid final : public AbsWayFollowType {
public:
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Rigidbody> rigid;

    void Init(engine::GameObject& goRef) override;
    void UpdateFunction(const engine::Vec3& target, float speed) override;
    void Dispose() override {
        transform.Reset();
        rigid.Reset();
    }
};

} // namespace Plimber
