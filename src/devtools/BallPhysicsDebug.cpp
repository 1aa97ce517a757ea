/*
 * Converts the shown ball values to preset JSON and back. Both directions use the same eight keys,
 * so a key renamed in one must be renamed in the other or stored presets stop loading.
 */
#include "devtools/BallPhysicsDebug.h"

#include "devtools/PresetFields.h"

namespace Korvane::Debuggers::Physics {

nlohmann::ordered_json BallPhysicsDebug::BallData::ToJson() const {
    return {{"weight", weight},
            {"scale", scale},
            {"drag", drag},
            {"angDrag", angDrag},
            {"dynamicFriction", dynamicFriction},
            {"staticFriction", staticFriction},
            {"bounciness", bounciness},
            {"collision", collision}};
}

std::optional<BallPhysicsDebug::BallData> BallPhysicsDebug::BallData::FromJson(const nlohmann::json& json) {
    // Reads into a local copy, and the chain stops at the first field that fails. The caller
    // therefore gets a complete record or nullopt, not a half-filled one.
    BallData d;
    const bool ok = PresetFields::Read(json, "weight", d.weight) && PresetFields::Read(json, "scale", d.scale) &&
                    PresetFields::Read(json, "drag", d.drag) && PresetFields::Read(json, "angDrag", d.angDrag) &&
                    PresetFields::Read(json, "dynamicFriction", d.dynamicFriction) &&
                    PresetFields::Read(json, "staticFriction", d.staticFriction) &&
                    PresetFields::Read(json, "bounciness", d.bounciness) &&
                    PresetFields::Read(json, "collision", d.collision);
    return ok ? std::optional<BallData>(d) : std::nullopt;
}

} // namespace Korvane::Debuggers::Physics
