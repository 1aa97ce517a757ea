#pragma once

#include "data/Item.h"

#include <cstdint>
#include <string>

// An item spent during a match, with a use count in the player table "stats" that decides
// whether its button shows help on first use.
class Booster : public Item {
public:
    static constexpr const char* STATS_ENTRY = "boosters";

    int32_t maxLimit = 0;
    std::string icon;
    std::string iconWithBackground;
    int32_t emojiIndex = 0;

    Booster() = default;
    Booster(std::string name, Costs cost, int32_t maxLimit, std::string icon, std::string iconWithBackground)
        : Item(std::move(name), std::move(cost)), maxLimit(maxLimit), icon(std::move(icon)),
          iconWithBackground(std::move(iconWithBackground)) {}

    int32_t MaxLimit() const { return maxLimit; }
    const std::string& Icon() const { return icon; }
    const std::string& IconWithBackground() const { return iconWithBackground; }
    int32_t EmojiIndex() const { return emojiIndex; }

    // Read without creating the cell; written without saving.
    int32_t UseCount() const;
    void UseCount(int32_t value);

    // Counts every use, also one that takes nothing.
    void Use(bool consume) override;
};
