#pragma once

#include "data/CueStats.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class DataTableStore;
} // namespace engine
struct CueModel;

// One cue of the catalogue ("cues" row). What the player has done with it (owned, equipped, level,
// cards) lives in the player table "cues"; the properties below read and write it there.
class CueData {
public:
    std::string ID;
    int32_t Index = 0;
    std::string Rarity;
    std::string LevelToUnlockCasino;
    int32_t LevelToUnlock = -1;
    int32_t CostBets = -1;
    int32_t CostBills = -1;
    int32_t DefaultLevel = 1;
    int32_t MaxLevel = 0;
    CueStats Stats;

    CueData() = default;
    // Reads the cue's row and its rarity's stats from the game-data store.
    CueData(engine::DataTableStore* store, const std::string& id, int32_t index);

    std::string LocalizedName() const;
    bool IsEquiped() const;
    bool IsUnlocked() const;
    int32_t Level() const;
    void Level(int32_t value) const;
    int32_t Cards() const;
    // The cards needed to go from level to level + 1 (0 when that row is missing).
    int32_t CardCostPerLevel(int level) const;
    int32_t CurrentCardCost() const { return CardCostPerLevel(Level()); }
    CueStats::Stats CurrentStats() const { return Stats.StatOnLevel(Level() - 1); }

    // The cue's look in the catalogue's model map; none without a catalogue or an entry.
    const CueModel* Model() const;
    // A shot sound of the cue (the catalogue's sounds under its id); none when it has none.
    std::shared_ptr<engine::AudioClip> ShotAudio() const;

    void Equip() const;
    // Spends cards for one level; a negative cost means the current level's price. The cards and
    // the level are saved together or not at all.
    bool Upgrade(int cardCost) const;
    // Unlocks the cue for nothing at its default level (a career win that grants it).
    bool Purchase() const;

    engine::DataTableStore* store() const { return m_store; }

private:
    engine::DataTableStore* m_store = nullptr;
};
