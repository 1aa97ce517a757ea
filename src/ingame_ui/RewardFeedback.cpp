/*
 * Fills one reward card from plain values, a booster or a cue. Both typed Setup calls reduce their
 * record to names and go through the general one, which rewrites the amount from QuantityFormat.
 */
#include "ingame_ui/RewardFeedback.h"

#include "data/Booster.h"
#include "data/CueData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvane::UI::InGame {

void RewardFeedback::Awake() {
    // The caption is kept as the format before Setup overwrites it, so the card can be filled
    // again.
    if (quantity && QuantityFormat.empty()) QuantityFormat = quantity->text;
}

void RewardFeedback::Setup(const std::string& name, int amount, const std::string& card, const std::string& icon) {
    if (rewardName) rewardName->SetText(name);
    if (quantity) {
        std::string text = QuantityFormat.empty() ? std::string("{0}") : QuantityFormat;
        const std::string value = std::to_string(amount);
        // The search goes on after the inserted number, so it never scans its own output: "x{0}"
        // with 3 becomes "x3".
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
            text.replace(at, 3, value);
        quantity->SetText(text);
    }
    // An empty name takes the override away, as no sprite would.
    if (cardBackground) {
        if (card.empty())
            cardBackground->sprite = nullptr;
        else
            cardBackground->SetSprite(card);
    }
    if (cardIcon) {
        if (icon.empty())
            cardIcon->sprite = nullptr;
        else
            cardIcon->SetSprite(icon);
    }
}

// Returns false on null and leaves the card as it was.
bool RewardFeedback::Setup(const Booster* booster) {
    if (!booster) return false;
    Setup(booster->LocalizedName(), 1, rarityBackgroundBooster, booster->Icon());
    return true;
}

bool RewardFeedback::Setup(const CueData* cue) {
    if (!cue) return false;
    std::string background;
    if (cue->Rarity == "common")
        background = rarityBackgroundCommon;
    else if (cue->Rarity == "rare")
        background = rarityBackgroundRare;
    else if (cue->Rarity == "legendary")
        background = rarityBackgroundLegendary;
    // A rarity not matched above leaves the background name empty, which clears that sprite; the
    // icon is cleared for every cue.
    Setup(cue->ID, 1, background, {});
    return true;
}

} // namespace Korvane::UI::InGame
