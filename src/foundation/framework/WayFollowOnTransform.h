#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/framework/AbsWayFollowType.h"

namespace engine {
class GameObject;
}

namespace Plimber {

// A follow strategy that needs only the object's transform, which every object has.
class WayFollowOnTransform : public AbsWayFollowType {
public:
    engine::Ref<engine::Transform> transform;

    void Init(engine::GameObject& goRef) override;
    void Dispose() override { transform.Reset(); }
};

} // namespace Plimber
