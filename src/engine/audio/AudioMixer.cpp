/*
 * Stores the group tree as a flat vector in which each group holds its parent's index, and turns
 * decibel settings into linear gain. Exposed parameters map a name to a group index, so SetFloat
 * changes a level that EffectiveVolume reads on its next walk to the root. Groups are only ever
 * appended, which keeps the stored indices valid.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer() {
    // Has to come first: index 0 is the fallback group, and parent -1 ends the walk to the root.
    m_groups.push_back({"Master", -1, 0.0f});
    AddGroup("Music");
    AddGroup("SFX");
    ExposeVolume("MasterVolume", "Master");
    ExposeVolume("MusicVolume", "Music");
    ExposeVolume("SFXVolume", "SFX");
}

int AudioMixer::Find(std::string_view name) const {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::AddGroup(std::string name, std::string_view parent) {
    const int p = Find(parent);
    // The parent must already exist, so parent indices are lower than their children's and no
    // cycle can form.
    if (p < 0 || Find(name) >= 0) return false;
    m_groups.push_back({std::move(name), p, 0.0f});
    return true;
}

bool AudioMixer::ExposeVolume(std::string parameter, std::string_view group) {
    const int g = Find(group);
    if (g < 0) return false;
    for (auto& e : m_exposed)
        if (e.parameter == parameter) {
            // Exposing a known parameter again points it at the new group instead of adding a
            // duplicate.
            e.group = g;
            return true;
        }
    m_exposed.push_back({std::move(parameter), g});
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    for (const auto& e : m_exposed)
        if (e.parameter == parameter) {
            // NaN and infinities become 0 dB, which is unchanged gain; a clamp alone would let NaN
            // through.
            m_groups[static_cast<size_t>(e.group)].decibels = std::isfinite(db) ? std::clamp(db, MIN_DB, MAX_DB) : 0.0f;
            return true;
        }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
    for (const auto& e : m_exposed)
        if (e.parameter == parameter) {
            db = m_groups[static_cast<size_t>(e.group)].decibels;
            return true;
        }
    return false;
}

float AudioMixer::EffectiveVolume(std::string_view group) const {
    int g = Find(group);
    if (g < 0) g = 0;
    float v = 1.0f;
    // With the group and Master both at -20 dB, the result is 0.1 * 0.1 = 0.01.
    for (; g >= 0; g = m_groups[static_cast<size_t>(g)].parent)
        v *= DecibelsToLinear(m_groups[static_cast<size_t>(g)].decibels);
    return v;
}

float AudioMixer::DecibelsToLinear(float db) {
    // The floor counts as full silence, where the formula would still give 0.0001.
    return db <= MIN_DB ? 0.0f : std::pow(10.0f, db / 20.0f);
}

float AudioMixer::LinearToDecibels(float linear) {
    // 0.0001 is exactly -80 dB; the test also keeps zero and negative input away from log10.
    return linear <= 0.0001f ? MIN_DB : std::clamp(20.0f * std::log10(linear), MIN_DB, MAX_DB);
}

} // namespace engine
