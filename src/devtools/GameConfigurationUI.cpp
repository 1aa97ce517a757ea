/*
 * Fills the preset buttons once and keeps the shared active preset and its label in step.
 */
#include "devtools/GameConfigurationUI.h"

void GameConfigurationUI::Refresh() {
    if (!m_tablePopulated) {
        for (size_t i = 0; i < m_config.presetsList.size(); ++i) {
            const ConfigurationPreset& preset = m_config.presetsList[i];
            buttons.push_back({preset.name, static_cast<int>(i)});
            // With several presets named "New", the last one stays active.
            if (preset.name == "New") activePreset = preset;
        }
        m_tablePopulated = true;
    }
    if (activePreset) m_activeLabel = "Ativo:" + activePreset->name;
}

void GameConfigurationUI::ApplyPreset(const ConfigurationPreset& preset) {
    activePreset = preset;
    Refresh();
}
