#pragma once

#include "engine/core/Transform.h"

class TransformExtensions {
public:
    // Local position zero, local scale one, no local rotation.
    static void Reset(engine::Transform& t) {
        t.SetLocalPosition(engine::Vec3(0.0f));
        t.SetLocalScale(engine::Vec3(1.0f));
        t.SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
};
