#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named groups in a tree under "Master", each with a volume in decibels; a source plays through a
// group and is as loud as the product of the groups up to the root. Some volumes are exposed under
// parameter names so settings screens can set them.
class AudioMixer {
public:
    static constexpr float MIN_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;

    AudioMixer(); // "Master" with "Music" and "SFX"; "MasterVolume", "MusicVolume", "SFXVolume" exposed

    // False when the parent is unknown or the name is taken.
    bool AddGroup(std::string name, std::string_view parent = "Master");
    bool HasGroup(std::string_view name) const { return Find(name) >= 0; }
    bool ExposeVolume(std::string parameter, std::string_view group);

    // Exposed parameters, in decibels (clamped to [-80, 20]); false for an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // The linear gain a source in this group plays at; unknown groups play through "Master".
    float EffectiveVolume(std::string_view group) const;

    static float DecibelsToLinear(float db);
    static float LinearToDecibels(float linear);

private:
    struct Group {
        std::string name;
        int parent;
        float decibels;
    };
    struct Exposed {
        std::string parameter;
        int group;
    };
    int Find(std::string_view name) const;
    std::vector<Group> m_groups;
    std::vector<Exposed> m_exposed;
};

} // namespace engine
