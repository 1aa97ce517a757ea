/*
 * Keeps named draw models in insertion order and turns a key into one drawn reward id. Set and
 * Find search the list linearly by key, and GetRandomReward uses Find before it hands the
 * generator on to the model. The two Give methods pass a won card to the player data and return
 * its result.
 */
#include "data/RandomReward.h"

#include "data/PlayerData.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"

void RandomReward::Set(std::string key, RandomModel model) {
    for (auto& [k, m] : m_models)
        if (k == key) {
            m = std::move(model);
            return;
        }
    m_models.emplace_back(std::move(key), std::move(model));
}

const RandomModel* RandomReward::Find(std::string_view key) const {
    for (const auto& [k, m] : m_models)
        if (k == key) return &m;
    return nullptr;
}

std::string RandomReward::GetRandomReward(std::string_view key) const {
    return GetRandomReward(key, engine::Random::Shared());
}

std::string RandomReward::GetRandomReward(std::string_view key, engine::Random& random) const {
    if (key.empty()) {
        if (m_models.empty()) {
            engine::Log::Warning("[RandomReward] nothing to draw from");
            return {};
        }
        // The view now points into a string owned by m_models, which stays put because this const
        // method doesn't change the list.
        key = m_models[static_cast<size_t>(random.Range(0, static_cast<int>(m_models.size())))].first;
    }
    const RandomModel* model = Find(key);
    if (!model) {
        engine::Log::Warning("[RandomReward] no draw named '" + std::string(key) + "'");
        // An unlucky draw also gives "", so only the log line tells the two apart.
        return {};
    }
    return model->GetRandomItem(random);
}

bool RandomReward::GiveCardCueReward(const std::string& cue, int amount) {
    return Korvane::Core::PlayerData::Instance().ChangeCardCueValue(cue, amount, false);
}

bool RandomReward::GiveCardBoosterReward(const std::string& id, int amount) {
    return Korvane::Core::PlayerData::Instance().ChangeCardBoosterValue(id, amount, false);
}
