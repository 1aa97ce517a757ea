#pragma once

#include "engine/core/Behaviour.h"

namespace Plimber::Examples {

// The unpooled way of a short-lived object: it destroys itself a second of game time after it starts.
class NormalInstantiated : public engine::Behaviour {
public:
    static constexpr float LIFETIME = 1.0f;
    void Start() override;

private:
    engine::Routine DestroyLater();
};

} // namespace Plimber::Examples
