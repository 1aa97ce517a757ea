#pragma once

#include "foundation/framework/WayFollowOnTransform.h"

namespace Plimber {

// A share of the remaining way each step: quick far off, slowing as the point nears.
class WayFollowLerp final : public WayFollowOnTransform {
public:
    void UpdateFunction(const engine::Vec3& target, float speed) override;
};

} // namespace Plimber
