/*
 * Turns a casino into what a match pays: its experience and prize are copied, and its cues are
 * sorted into one random draw per rarity. Init starts with an empty RandomReward and has
 * FetchRewardsFromCasino fill it rarity by rarity; SetBoosterReward puts one more draw beside them
 * under the boosters table name. Draws are found by their string key, and GetChance supplies the
 * chance when a key is new.
 */
#include "data/MatchReward.h"

#include "data/Booster.h"
#include "data/CasinoData.h"
#include "data/CueData.h"
#include "data/GameData_KEYS.h"

using Korvane::Core::GameData_KEYS;

// Null pointers become empty objects, because ItemReward() dereferences itemReward without a
// check.
MatchReward::MatchReward(int32_t xp, int32_t goldReward, std::shared_ptr<::ItemReward> itemReward,
                         std::shared_ptr<::RandomReward> randomReward)
    : xp(xp), goldReward(goldReward), itemReward(itemReward ? std::move(itemReward) : std::make_shared<::ItemReward>()),
      RandomReward(randomReward ? std::move(randomReward) : std::make_shared<::RandomReward>()) {}

MatchReward::MatchReward(const MatchReward& match)
    : xp(match.xp), goldReward(match.goldReward), itemReward(match.itemReward), RandomReward(match.RandomReward) {}

void MatchReward::Init(const CasinoData& casino, std::string_view) {
    using E = GameData_KEYS::cue_stats::entries;
    xp = casino.XP();
    goldReward = casino.Reward();
    // A new object, not a cleared one: copies of this reward share the old draws and keep them.
    RandomReward = std::make_shared<::RandomReward>();
    for (const char* rarity : {E::common, E::rare, E::legendary})
        FetchRewardsFromCasino(casino, rarity);
}

void MatchReward::FetchRewardsFromCasino(const CasinoData& casino, const std::string& rarity) {
    std::vector<std::string> ids;
    for (const CueData* cue : casino.CasinoCues)
        if (cue && cue->Rarity == rarity) ids.push_back(cue->ID);
    if (!RandomReward) RandomReward = std::make_shared<::RandomReward>();
    if (const RandomModel* existing = RandomReward->Find(rarity)) {
        // The draw keeps the chance it already has; only its list of ids grows.
        RandomModel grown = *existing;
        grown.AddItens(ids);
        RandomReward->Set(rarity, std::move(grown));
    } else {
        RandomReward->Set(rarity, RandomModel(GetChance(rarity), std::move(ids)));
    }
}

void MatchReward::SetBoosterReward(const Booster& booster) {
    const char* key = GameData_KEYS::boosters::TableName;
    if (!RandomReward) RandomReward = std::make_shared<::RandomReward>();
    const RandomModel* existing = RandomReward->Find(key);
    RandomReward->Set(key, RandomModel(existing ? existing->Chance() : GetChance(key), {booster.id}));
}

float MatchReward::GetChance(std::string_view rarity) {
    using E = GameData_KEYS::cue_stats::entries;
    if (rarity == E::common) return 80.0f;
    if (rarity == GameData_KEYS::boosters::TableName) return 80.0f;
    if (rarity == E::rare) return 50.0f;
    if (rarity == E::legendary) return 25.0f;
    return 10.0f;
}
