/*
 * Builds a casino from constructor values, then lets Init replace its cues, level range and stake
 * numbers with those of the game data table. The shorter Init uses the shared GameData store; the
 * longer takes any store.
 */
#include "data/CasinoData.h"

#include "boot/Consts.h"
#include "data/DataEnvironment.h"
#include "data/GameData_KEYS.h"
#include "data/GameMath.h"
#include "engine/storage/DataTableStore.h"

#include <algorithm>

using Korvane::Core::GameData_KEYS;

CasinoData::CasinoData(std::string id, std::string logo, std::string cardBackground, std::string menuBackground,
                       std::string levelConfirmBackground, int32_t reward, int32_t cost, int32_t xp, int32_t minLevel,
                       int32_t maxLevel, std::vector<CueData*> casinoCues)
    : CasinoCues(std::move(casinoCues)), m_id(std::move(id)), m_logo(std::move(logo)),
      m_cardBackground(std::move(cardBackground)), m_menuBackground(std::move(menuBackground)),
      m_levelConfirmBackground(std::move(levelConfirmBackground)), m_reward(reward), m_cost(cost), m_xp(xp),
      m_minLevel(minLevel), m_maxLevel(maxLevel) {}

void CasinoData::Init(int32_t minLevel, std::vector<CueData*> cues) {
    Init(minLevel, std::move(cues), Korvane::Core::DataEnvironment::Get().GameData);
}

void CasinoData::Init(int32_t minLevel, std::vector<CueData*> cues, engine::DataTableStore* store) {
    using C = GameData_KEYS::casinos::collumns;
    const char* table = GameData_KEYS::casinos::TableName;
    CasinoCues = std::move(cues);
    // The cues are already replaced here, but without a store or a row for this id the numbers and
    // level range keep their earlier values.
    if (!store || !store->EntryExists(table, m_id)) return;
    // A missing cell reads as 0, so an absent cost gives both a cost and a reward of 0.
    auto cell = [&](const char* column) { return store->Get<float>(table, m_id, column, false).value_or(0.0f); };
    const float costPerStage = cell(C::cost_per_stage);
    const float xpPerStage = cell(C::xp_per_stage);
    const float stages = cell(C::stages);
    m_cost = GameMath::RoundToInt(costPerStage);
    // The reward is computed from the unrounded cost: 100 per stage gives 150.
    m_reward = GameMath::RoundToInt(costPerStage * 1.5f);
    m_xp = GameMath::RoundToInt(xpPerStage);
    m_minLevel = minLevel;
    // Five stages from level 10 end at 15; a negative count is taken as 0, so the maximum never
    // drops below minLevel.
    m_maxLevel = minLevel + std::max(0, GameMath::RoundToInt(stages));
}
