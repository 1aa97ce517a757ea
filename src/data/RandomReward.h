#pragma once

#include "data/RandomModel.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The reward draws of a won match by key ("common", "rare", "legendary", "boosters"), in the order added.
class RandomReward {
public:
    RandomReward() = default;

    // Adds the key or replaces its model.
    void Set(std::string key, RandomModel model);
    const RandomModel* Find(std::string_view key) const;
    size_t size() const { return m_models.size(); }
    const std::vector<std::pair<std::string, RandomModel>>& models() const { return m_models; }

    // One draw of the model under key; an empty key draws from a key picked uniformly. "" for none,
    // also for a key that isn't there.
    std::string GetRandomReward(std::string_view key) const;
    std::string GetRandomReward(std::string_view key, engine::Random& random) const;

    static bool GiveCardCueReward(const std::string& cue, int amount);
    static bool GiveCardBoosterReward(const std::string& id, int amount);

private:
    std::vector<std::pair<std::string, RandomModel>> m_models;
};
