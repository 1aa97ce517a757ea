#pragma once

#include "foundation/framework/WayFollowOnTransform.h"

namespace Plimber {

// Straight at the point at a steady speed, never past it.
class WayFollowMoveTowards final : public WayFollowOnTransform {
public:
    void UpdateFunction(const engine::Vec3& target, float speed) override;
};

} // namespace Plimber
