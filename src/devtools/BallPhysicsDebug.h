#pragma once

#include "devtools/ShownValuesPanel.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Korvane::Debuggers::Physics {

// Shows the balls' physics values; nothing it shows is written back.
class BallPhysicsDebug : public ShownValuesPanel {
public:
    struct BallData {
        static constexpr const char* TYPE_NAME = "BallData";
        float weight = 0.0f;
        float scale = 0.0f;
        float drag = 0.0f;
        float angDrag = 0.0f;
        float dynamicFriction = 0.0f;
        float staticFriction = 0.0f;
        float bounciness = 0.0f;
        int32_t collision = 0;

        nlohmann::ordered_json ToJson() const;
        static std::optional<BallData> FromJson(const nlohmann::json& json);
    };

    BallData shown;

    // Holding the button does not save here: every press loads.
    void Update(float) override {}
};

} // namespace Korvane::Debuggers::Physics
