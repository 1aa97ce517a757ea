/*
 * Keeps a reference to the object's transform for later follow steps.
 */
#include "foundation/framework/WayFollowOnTransform.h"

#include "engine/core/GameObject.h"

namespace Plimber {

void WayFollowOnTransform::Init(engine::GameObject& goRef) {
    transform = &goRef.transform();
}

} // namespace Plimber
