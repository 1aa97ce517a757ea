/*
 * Builds a cue from the game-data tables and reaches the player's progress with it through
 * PlayerData on each call. Ownership, level and cards are not kept in the object, which is why
 * const methods can change them. Names, looks and sounds are looked up by ID when asked for.
 * Upgrade is the method that writes the player's table directly and saves it.
 */
#include "data/CueData.h"

#include "boot/Consts.h"
#include "data/Currency.h"
#include "data/DataEnvironment.h"
#include "data/EconomyHooks.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "data/GameMath.h"
#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "data/TabulaExtension.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"

#include <algorithm>

using Korvane::Core::GameData_KEYS;
using Korvane::Core::PlayerData;
using Korvane::Core::PlayerData_KEYS;
using Korvane::Core::TabulaExtension;

CueData::CueData(engine::DataTableStore* store, const std::string& id, int32_t index)
    : ID(id), Index(index), m_store(store) {
    using C = GameData_KEYS::cues::collumns;
    const char* table = GameData_KEYS::cues::TableName;
    // Read first because it is the row key for MaxLevel and Stats below.
    Rarity = TabulaExtension::Get<std::string>(store, table, id, C::rarity, false);
    LevelToUnlockCasino = TabulaExtension::Get<std::string>(store, table, id, C::casino, false);
    LevelToUnlock = TabulaExtension::Get<int32_t>(store, table, id, C::casino_level, -1, false);
    CostBets = TabulaExtension::Get<int32_t>(store, table, id, C::cost_bets, -1, false);
    CostBills = TabulaExtension::Get<int32_t>(store, table, id, C::cost_bills, -1, false);
    DefaultLevel = TabulaExtension::Get<int32_t>(store, table, id, C::unlock_level, 1, false);
    MaxLevel = GameMath::CeilToInt(TabulaExtension::Get<float>(store, GameData_KEYS::cue_stats::TableName, Rarity,
                                                               GameData_KEYS::cue_stats::collumns::max_level, true));
    Stats = CueStats(store, Rarity);
}

std::string CueData::LocalizedName() const {
    return engine::ui::Localization::Current().Get(ID);
}

// The empty test keeps a cue without an ID from counting as equipped while no cue is.
bool CueData::IsEquiped() const {
    const std::string& equipped = PlayerData::Instance().EquippedCue;
    return !equipped.empty() && equipped == ID;
}

bool CueData::IsUnlocked() const {
    return PlayerData::Instance().HavePurchaseCue(ID);
}

int32_t CueData::Level() const {
    return PlayerData::Instance().GetLevel(ID);
}

void CueData::Level(int32_t value) const {
    PlayerData::Instance().SetLevel(ID, value);
}

int32_t CueData::Cards() const {
    return PlayerData::Instance().GetCards(ID);
}

int32_t CueData::CardCostPerLevel(int level) const {
    // A cue that was made without a store uses the environment's game data.
    engine::DataTableStore* store = m_store ? m_store : Korvane::Core::DataEnvironment::Get().GameData;
    // The row is named after the level to be reached: level 3 reads row "4". Level 0 and below
    // read row "1".
    const std::string entry = level > 0 ? std::to_string(level + 1) : std::string("1");
    return TabulaExtension::Get<int32_t>(store, GameData_KEYS::cues_progression::TableName, entry,
                                         GameData_KEYS::cues_progression::collumns::cards_required, true);
}

void CueData::Equip() const {
    PlayerData::Instance().Equip(*this, true);
}

// With 12 cards, a cost of 10 and level 3, a successful call leaves 2 cards and level 4. Too few
// cards, or no player store, returns false before anything is written.
bool CueData::Upgrade(int cardCost) const {
    if (cardCost < 0) cardCost = CurrentCardCost();
    PlayerData& player = PlayerData::Instance();
    engine::DataTableStore* store = player.Data();
    if (!store) return false;
    using C = PlayerData_KEYS::cues::Default;
    const char* table = PlayerData_KEYS::cues::TableName;
    const int32_t cards = TabulaExtension::Get<int32_t>(store, table, ID, C::cards, true);
    engine::Log::Info("[CueData] Consume " + std::to_string(cardCost) + " from " + std::to_string(cards) + " ? " +
                      (cards >= cardCost ? "True" : "False"));
    if (cards < cardCost) return false;
    // Taken before the first write, so that a failed save can put the old level back together with
    // the old cards.
    const int32_t level = Level();
    if (!TabulaExtension::Set<int32_t>(store, table, ID, C::cards, std::max(cards - cardCost, 0), false)) return false;
    engine::Log::Info("[CueData] Upgrading to " + std::to_string(level + 1));
    const bool leveled = TabulaExtension::Set<int32_t>(store, table, ID, C::level, level + 1, false);
    if (!store->Save()) {
        // The cards must not be gone without the level: put both back as they are on disk.
        TabulaExtension::Set<int32_t>(store, table, ID, C::cards, cards, false);
        TabulaExtension::Set<int32_t>(store, table, ID, C::level, level, false);
        engine::Log::Error("[CueData] the upgrade of " + ID + " could not be saved; nothing was spent");
        return false;
    }
    return leveled;
}

const CueModel* CueData::Model() const {
    return Consts::gameDB ? Consts::gameDB->GetCueModel(ID) : nullptr;
}

std::shared_ptr<engine::AudioClip> CueData::ShotAudio() const {
    return Consts::gameDB ? Consts::gameDB->GetAudioFX(ID) : nullptr;
}

// An owned cue returns true at once, so neither the hook nor the purchase runs twice for it.
// Otherwise the hook, if set, is called before PlayerData records the cue at a price of 0.
bool CueData::Purchase() const {
    if (IsUnlocked()) return true;
    if (auto& hook = EconomyHooks::Get().unlockCue) hook(ID, "0");
    return PlayerData::Instance().PurchaseCue(ID, 0, Currency::Gold, DefaultLevel, false);
}
