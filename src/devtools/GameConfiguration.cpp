/*
 * Reads named presets from a JSON file into a list that can be searched by name. A file that can't
 * be used gives an empty list, while a bad entry costs only itself.
 */
#include "devtools/GameConfiguration.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

GameConfiguration GameConfiguration::LoadConfigurations(const std::string& path) {
    GameConfiguration config;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Warning("[GameConfiguration] no configurations at '" + path + "'");
        return config;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken text gives a discarded value instead of a throw, which the check
    // below catches.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    const auto list = json.is_object() ? json.find("presetsList") : json.end();
    // The end test has to come before is_array, because the end iterator must not be dereferenced.
    if (json.is_discarded() || !json.is_object() || list == json.end() || !list->is_array()) {
        engine::Log::Error("[GameConfiguration] '" + path + "' is not a configuration list; none loaded");
        return config;
    }
    for (const auto& item : *list) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
            engine::Log::Warning("[GameConfiguration] a preset without a name in '" + path + "' is skipped");
            continue;
        }
        ConfigurationPreset preset(item["name"].get<std::string>());
        if (item.contains("ballPrefab") && item["ballPrefab"].is_string())
            preset.ballPrefab = item["ballPrefab"].get<std::string>();
        config.presetsList.push_back(std::move(preset));
    }
    return config;
}

GameConfiguration GameConfiguration::LoadConfigurations() {
    return LoadConfigurations(engine::ApplicationInfo::Get().assetsPath + "/" + ASSET_PATH);
}

// The pointer leads into presetsList, so it holds only while that list is neither changed nor
// destroyed.
const ConfigurationPreset* GameConfiguration::GetPreset(std::string_view name) const {
    for (const ConfigurationPreset& p : presetsList)
        if (p.name == name) return &p;
    return nullptr;
}
