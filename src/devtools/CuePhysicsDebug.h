#pragma once

#include "devtools/ShownValuesPanel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

class CueData;

namespace Korvane::Debuggers::Physics {

// Previews what a cue's power, aim and spin levels give on the table. Shows values only.
class CuePhysicsDebug : public ShownValuesPanel {
public:
    struct CueData {
        static constexpr const char* TYPE_NAME = "CueData";
        float power = 0.0f;
        float aim = 0.0f;
        float spin = 0.0f;

        nlohmann::ordered_json ToJson() const;
        static std::optional<CueData> FromJson(const nlohmann::json& json);
    };

    float cuePowerLevelFraction = 0.063f;
    float cueAimLevelFraction = 0.153f;
    float cueSpinLevelFraction = 0.079f;
    // The sliders' value texts.
    std::string powerText, aimText, spinText;

    float CuePower(float powerLevel, float tableStatusMultiplier) const;
    float CueAim(float aimLevel) const;
    float CueSpin(float spinLevel, float tableStatusMultiplier) const;
    void OnPowerChange(float level);
    void OnAimChange(float level);
    void OnSpinChange(float level);

    // The profile's equipped cue; none without a profile. Setting it equips that cue.
    static std::shared_ptr<::CueData> CurrentCue();
    static void CurrentCue(const ::CueData& cue);

    // Holding the button does not save here: every press loads.
    void Update(float) override {}

    // Two decimals, '.' whatever the locale.
    static std::string TwoDecimals(float value);
};

} // namespace Korvane::Debuggers::Physics
