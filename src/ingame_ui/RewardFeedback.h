#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui
class Booster;
class CueData;

namespace Korvane::UI::InGame {

// One reward card of the win panel: the name, the amount and a background by rarity (or the
// booster's own icon). Sprites are named as the atlases know them.
class RewardFeedback : public engine::Behaviour {
public:
    std::string rarityBackgroundCommon, rarityBackgroundRare, rarityBackgroundLegendary, rarityBackgroundBooster;
    engine::ui::Text* rewardName = nullptr;
    engine::ui::Text* quantity = nullptr;
    std::string QuantityFormat;
    engine::ui::Image* cardBackground = nullptr;
    engine::ui::Image* cardIcon = nullptr;

    void Setup(const std::string& name, int amount, const std::string& card, const std::string& icon);
    bool Setup(const Booster* booster);
    bool Setup(const CueData* cue);

    void Awake() override;
};

} // namespace Korvane::UI::InGame
