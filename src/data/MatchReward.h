#pragma once

#include "data/ItemReward.h"
#include "data/RandomReward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Booster;
class CasinoData;

// What winning a match pays: experience, gold, fixed item amounts and the random card draws.
class MatchReward {
public:
    int32_t xp = 0;
    int32_t goldReward = 0;
    std::shared_ptr<::ItemReward> itemReward = std::make_shared<::ItemReward>();
    std::shared_ptr<::RandomReward> RandomReward = std::make_shared<::RandomReward>();
    std::vector<std::string> LastRewards;

    MatchReward() = default;
    MatchReward(int32_t xp, int32_t goldReward, std::shared_ptr<::ItemReward> itemReward,
                std::shared_ptr<::RandomReward> randomReward);
    // The replay's reward: the same item and draw objects as the match's, nothing drawn yet.
    MatchReward(const MatchReward& match);
    MatchReward& operator=(const MatchReward&) = default;

    int32_t XP() const { return xp; }
    int32_t GoldReward() const { return goldReward; }
    const ::ItemReward& ItemReward() const { return *itemReward; }

    // A career level's reward from its casino: its experience and prize, and one draw per rarity.
    void Init(const CasinoData& casino, std::string_view levelID);
    void FetchRewardsFromCasino(const CasinoData& casino, const std::string& rarity);
    // The "boosters" draw holds this booster alone.
    void SetBoosterReward(const Booster& booster);

    static float GetChance(std::string_view rarity);
};
