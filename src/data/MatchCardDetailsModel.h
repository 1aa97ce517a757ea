#pragma once

#include "engine/math/Color.h"

#include <string>

// The look of a club card as a stand-alone asset: the same five fields a card carries.
struct MatchCardDetailsModel {
    std::string regionName;
    std::string regionFlag; // the card shows the sprite "icon_" + flag
    engine::Color clubNameColor = engine::Color::Black();
    bool colorIcon = false;
    std::string ingameIcon;
};
