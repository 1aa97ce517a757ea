#pragma once

#include <string>

// A named configuration of the developer tools: which ball template to use.
class ConfigurationPreset {
public:
    explicit ConfigurationPreset(std::string presetName) : name(std::move(presetName)) {}

    std::string name;
    std::string ballPrefab; // name of a registered template
};
