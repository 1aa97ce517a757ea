#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class LineRenderer;
}

namespace Korvane::Core {

// Scrolls a tiled line's texture along `moveAxis` with the game clock.
class LineRenderMoveTile : public engine::Behaviour {
public:
    engine::Vec2 moveAxis{1.0f, 0.0f};
    float speed = 1.0f;
    engine::LineRenderer* lineRenderer = nullptr;

    void Awake() override;
    void Update() override;
};

} // namespace Korvane::Core
