/*
 * Computes what a cue's power, aim and spin levels amount to and keeps them as two-decimal texts.
 * Each value is a clamped level times a tunable fraction plus a fixed base, so level 0 still gives
 * something. The preset record travels through JSON on its own, and the equipped cue is reached
 * through the current profile.
 */
#include "devtools/CuePhysicsDebug.h"

#include "data/CueData.h"
#include "data/Profile.h"
#include "devtools/PresetFields.h"

#include <algorithm>
#include <cstdio>

namespace Korvane::Debuggers::Physics {

namespace {
// Levels outside 0 to 10 count as the nearest end.
float Level(float level) {
    return std::clamp(level, 0.0f, 10.0f);
}
} // namespace

nlohmann::ordered_json CuePhysicsDebug::CueData::ToJson() const {
    return {{"power", power}, {"aim", aim}, {"spin", spin}};
}

std::optional<CuePhysicsDebug::CueData> CuePhysicsDebug::CueData::FromJson(const nlohmann::json& json) {
    CueData d;
    if (!PresetFields::Read(json, "power", d.power) || !PresetFields::Read(json, "aim", d.aim) ||
        !PresetFields::Read(json, "spin", d.spin))
        return std::nullopt;
    return d;
}

float CuePhysicsDebug::CuePower(float powerLevel, float tableStatusMultiplier) const {
    // Level 10 with multiplier 1 gives 0.063 * 10 + 0.21 = 0.84; the multiplier scales the base
    // too.
    return (cuePowerLevelFraction * Level(powerLevel) + 0.21f) * tableStatusMultiplier;
}

float CuePhysicsDebug::CueAim(float aimLevel) const {
    return cueAimLevelFraction * Level(aimLevel) + 0.36f;
}

float CuePhysicsDebug::CueSpin(float spinLevel, float tableStatusMultiplier) const {
    return (cueSpinLevelFraction * Level(spinLevel) + 0.21f) * tableStatusMultiplier;
}

void CuePhysicsDebug::OnPowerChange(float level) {
    // The preview uses multiplier 1, the table status left out.
    powerText = TwoDecimals(CuePower(level, 1.0f));
}
void CuePhysicsDebug::OnAimChange(float level) {
    aimText = TwoDecimals(CueAim(level));
}
void CuePhysicsDebug::OnSpinChange(float level) {
    spinText = TwoDecimals(CueSpin(level, 1.0f));
}

std::shared_ptr<::CueData> CuePhysicsDebug::CurrentCue() {
    const Profile* profile = Profile::current();
    return profile ? profile->equipedCue() : nullptr;
}

void CuePhysicsDebug::CurrentCue(const ::CueData& cue) {
    if (Profile* profile = Profile::current()) profile->equipedCue(cue);
}

std::string CuePhysicsDebug::TwoDecimals(float value) {
    char buf[32];
    // snprintf follows LC_NUMERIC; the game never sets it, so '.' stays.
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    std::string s = buf;
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

} // namespace Korvane::Debuggers::Physics
