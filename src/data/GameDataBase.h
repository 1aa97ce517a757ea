#pragma once

#include "data/Booster.h"
#include "data/Chalk.h"
#include "data/CueData.h"
#include "data/Item.h"

#include <memory>
#include <string_view>
#include <vector>

// The catalogue: the authored items and the cues built from the tables. Only what the profile,
// items and cues read is here so far.
class GameDataBase {
public:
    // Index 0 is the default chalk, the last the strongest.
    std::vector<std::shared_ptr<Chalk>> chalks;
    std::vector<std::shared_ptr<Booster>> boosters;
    std::vector<std::shared_ptr<Item>> internalPacks;
    std::vector<std::shared_ptr<CueData>> Cues;

    // Chalks, then boosters, then the further packs.
    std::vector<Item*> Itens() const {
        std::vector<Item*> all;
        for (const auto& c : chalks)
            all.push_back(c.get());
        for (const auto& b : boosters)
            all.push_back(b.get());
        for (const auto& p : internalPacks)
            all.push_back(p.get());
        return all;
    }
    const std::vector<std::shared_ptr<Booster>>& Boosters() const { return boosters; }
    // An index outside the list gives the first cue; none without cues.
    CueData* GetCueByIndex(int index) const {
        if (Cues.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(Cues.size())) index = 0;
        return Cues[static_cast<size_t>(index)].get();
    }
    CueData* FindCue(std::string_view id) const {
        for (const auto& c : Cues)
            if (c && c->ID == id) return c.get();
        return nullptr;
    }
    // An unknown id gives the first cue.
    CueData* GetCueByID(std::string_view id) const {
        CueData* cue = FindCue(id);
        return cue ? cue : GetCueByIndex(0);
    }
};
