#pragma once

#include "devtools/ShownValuesPanel.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Korvane::Debuggers::Physics {

// Shows the cloth's and cushions' values; nothing it shows is written back.
class TablePhysicsDebug : public ShownValuesPanel {
public:
    struct TableData {
        static constexpr const char* TYPE_NAME = "TableData";
        float dynamicFriction = 0.0f;
        float staticFriction = 0.0f;
        float wallBounciness = 0.0f;

        nlohmann::ordered_json ToJson() const;
        static std::optional<TableData> FromJson(const nlohmann::json& json);
    };

    TableData shown;
};

} // namespace Korvane::Debuggers::Physics
