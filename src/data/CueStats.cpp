/*
 * Builds a rarity's stat curve from its table row, then evaluates it as base plus gain times
 * level, held flat beyond both ends.
 */
#include "data/CueStats.h"

#include "data/GameData_KEYS.h"
#include "data/GameMath.h"
#include "data/TabulaExtension.h"

using Korvane::Core::GameData_KEYS;
using Korvane::Core::TabulaExtension;

CueStats::CueStats(engine::DataTableStore* store, const std::string& rarity) : ID(rarity), Rarity(rarity) {
    using C = GameData_KEYS::cue_stats::collumns;
    auto read = [&](const char* column) {
        return TabulaExtension::Get<float>(store, GameData_KEYS::cue_stats::TableName, rarity, column, true);
    };
    // The cap goes through the same float reader as the stats, so it is rounded back to a whole
    // level.
    MaxLevel = GameMath::RoundToInt(read(C::max_level));
    BaseStats = Stats(read(C::base_power), read(C::base_aim), read(C::base_time), read(C::base_extra_moves));
    PerLevel = Stats(read(C::inc_power), read(C::inc_aim), read(C::inc_time), read(C::inc_extra_moves));
}

CueStats::CueStats(std::string rarity, int32_t maxLevel, Stats baseStats, Stats perLevel)
    : Rarity(std::move(rarity)), MaxLevel(maxLevel), BaseStats(baseStats), PerLevel(perLevel) {}

// With base power 10, gain 2 and MaxLevel 5, level 3 gives 16, level 9 is cut to 5 and gives 20,
// and level -1 gives 10.
CueStats::Stats CueStats::StatOnLevel(int level) const {
    const int n = level > MaxLevel ? MaxLevel : level;
    if (level <= MaxLevel && level <= 0) return BaseStats;
    const float f = static_cast<float>(n);
    return Stats(BaseStats.power + PerLevel.power * f, BaseStats.aim + PerLevel.aim * f,
                 BaseStats.time + PerLevel.time * f, BaseStats.moves + PerLevel.moves * f);
}
