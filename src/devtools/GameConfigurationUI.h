#pragma once

#include "devtools/GameConfiguration.h"

#include <optional>
#include <string>
#include <vector>

// The picker of the developer configurations: one button per preset and the active one's label.
class GameConfigurationUI {
public:
    struct GameConfigurationButton {
        std::string label;
        int index = 0;
    };

    // A copy, so it outlives the picker; nothing else reads it.
    inline static std::optional<ConfigurationPreset> activePreset;

    GameConfiguration m_config;
    std::vector<GameConfigurationButton> buttons;
    std::string m_activeLabel = "-"; // the label's own text until a preset is active
    bool m_tablePopulated = false;

    // The buttons the first time (a preset named "New" becomes active); the label every time.
    void Refresh();
    void ApplyPreset(const ConfigurationPreset& preset);
};
