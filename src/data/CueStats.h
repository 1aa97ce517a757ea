#pragma once

#include <cstdint>
#include <string>

namespace engine {
class DataTableStore;
}

// The stat curve shared by every cue of one rarity: base stats plus a gain per level, up to a maximum level.
class CueStats {
public:
    struct Stats {
        float power = 0.0f;
        float aim = 0.0f;
        float time = 0.0f;
        float moves = 0.0f;
        Stats() = default;
        Stats(float power, float aim, float time, float moves) : power(power), aim(aim), time(time), moves(moves) {}
        bool operator==(const Stats&) const = default;
    };

    std::string ID;
    std::string Rarity;
    int32_t MaxLevel = 0;
    Stats BaseStats;
    Stats PerLevel;

    CueStats() = default;
    // Reads the "cue_stats" row of the rarity; missing cells read 0.
    CueStats(engine::DataTableStore* store, const std::string& rarity);
    CueStats(std::string rarity, int32_t maxLevel, Stats baseStats, Stats perLevel);

    // Levels above the maximum give the stats of the maximum; levels up to 0 give the base.
    Stats StatOnLevel(int level) const;
};
