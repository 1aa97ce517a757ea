#pragma once

#include "engine/math/Vector.h"

namespace engine {
class GameObject;
}

namespace Plimber {

// How a way-point follower moves its object towards the current point.
class AbsWayFollowType {
public:
    virtual ~AbsWayFollowType() = default;
    // Takes what it needs from the object; without it the strategy disposes itself and then does nothing.
    virtual void Init(engine::GameObject& goRef) = 0;
    virtual void UpdateFunction(const engine::Vec3& target, float speed) = 0;
    virtual void Dispose() = 0;
};

} // namespace Plimber
