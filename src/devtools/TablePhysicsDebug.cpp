/*
 * Converts the table's friction and bounce values to and from JSON under the same three keys, so
 * what ToJson writes, FromJson can read.
 */
#include "devtools/TablePhysicsDebug.h"

#include "devtools/PresetFields.h"

namespace Korvane::Debuggers::Physics {

nlohmann::ordered_json TablePhysicsDebug::TableData::ToJson() const {
    return {
        {"dynamicFriction", dynamicFriction}, {"staticFriction", staticFriction}, {"wallBounciness", wallBounciness}};
}

std::optional<TablePhysicsDebug::TableData> TablePhysicsDebug::TableData::FromJson(const nlohmann::json& json) {
    TableData d;
    // One value of the wrong kind rejects the whole record; a missing key passes and keeps 0.
    if (!PresetFields::Read(json, "dynamicFriction", d.dynamicFriction) ||
        !PresetFields::Read(json, "staticFriction", d.staticFriction) ||
        !PresetFields::Read(json, "wallBounciness", d.wallBounciness))
        return std::nullopt;
    return d;
}

} // namespace Korvane::Debuggers::Physics
