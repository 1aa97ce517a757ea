#pragma once

#include "boot/ConfigurationPreset.h"

#include <string>
#include <string_view>
#include <vector>

// The developer's named configurations, read from a small JSON file of the assets.
class GameConfiguration {
public:
    static constexpr const char* ASSET_PATH = "data/devtools/GameConfigurations.json";

    std::vector<ConfigurationPreset> presetsList;

    // A missing or broken file gives no presets, with a log line.
    static GameConfiguration LoadConfigurations(const std::string& path);
    static GameConfiguration LoadConfigurations();
    // The first preset of that name; none without one.
    const ConfigurationPreset* GetPreset(std::string_view name) const;
};
