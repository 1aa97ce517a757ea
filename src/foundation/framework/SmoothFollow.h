#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace Plimber {

// Keeps a camera behind and above a target, easing round to its heading and up to its height.
class SmoothFollow : public engine::Behaviour {
public:
    float m_distance = 4.0f;
    float m_height = 8.0f;
    float m_hLerpSpeed = 2.0f;
    float m_rotLerpSpeed = 3.0f;

    engine::Transform* target() const { return m_target; }
    // A target given to a disabled follower switches it back on.
    void SetTarget(engine::Transform* t);

    void LateUpdate() override;

private:
    engine::Transform* m_target = nullptr;
};

} // namespace Plimber
