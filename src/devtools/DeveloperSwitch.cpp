/*
 * Turns the debug switch on for a requested developer start, through a boot scene object that
 * applies it in both Awake and Start.
 */
#include "devtools/DeveloperSwitch.h"

#include "engine/core/GameObject.h"
#include "foundation/framework/DebugU.h"

namespace Korvane::Debuggers {

void DeveloperSwitch::Apply() {
    if (requested && !Plimber::DebugU::enabled()) Plimber::DebugU::SetEnabled(true);
}

void DeveloperSwitch::AddToBoot() {
    if (requested) engine::GameObject::Create("DeveloperSwitch")->AddComponent<DeveloperSwitch>();
}

} // namespace Korvane::Debuggers
