#pragma once

#include "engine/core/Behaviour.h"

namespace Korvane::Debuggers {

// A developer start (`pool --debug`) keeps the debug switch on through the boot, which turns it off
// for players.
class DeveloperSwitch : public engine::Behaviour {
public:
    inline static bool requested = false;

    // Turns the switch on now when a developer start asked for it.
    static void Apply();
    // Added to the boot scene after its own start-up object, so it runs after the boot's reset.
    static void AddToBoot();

    void Awake() override { Apply(); }
    void Start() override { Apply(); }
};

} // namespace Korvane::Debuggers
