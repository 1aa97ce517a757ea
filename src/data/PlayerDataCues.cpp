/*
 * Keeps the player's cue rows: who owns what, at which level, with how many cards, and which cue
 * is equipped. One PurchaseCue charges a currency through Profile, the other spends the cue's own
 * cards, and both copy the tables before writing so that a failure can put them back. Equip moves
 * the mark between rows, then updates EquippedCue and tells the listeners. Cell writes change the
 * tables in memory first, and SaveTo then stores them under m_dataPath.
 */
#include "boot/Consts.h"
#include "data/CostsInfo.h"
#include "data/CueData.h"
#include "data/DataEnvironment.h"
#include "data/GameDataBase.h"
#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "data/Profile.h"
#include "data/TabulaExtension.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveOperation.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace Korvane::Core {

namespace {

using Cols = PlayerData_KEYS::cues::Default;
constexpr const char* kCues = PlayerData_KEYS::cues::TableName;

std::string Upper(std::string text) {
    // toupper is undefined for negative values, so each char passes through unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool PlayerData::HavePurchaseCue(const std::string& id) {
    // A cue without a row counts as not owned, and the flag is read only when the row exists.
    if (!m_data || !m_data->EntryExists(kCues, id)) return false;
    return TabulaExtension::Get<bool>(m_data, kCues, id, Cols::purchased, true);
}

int32_t PlayerData::GetLevel(const std::string& id) {
    return TabulaExtension::Get<int32_t>(m_data, kCues, id, Cols::level, true);
}

bool PlayerData::SetLevel(const std::string& id, int32_t value) {
    return SetData<int32_t>(m_data, kCues, id, Cols::level, value, false);
}

int32_t PlayerData::GetCards(const std::string& id) {
    return TabulaExtension::Get<int32_t>(m_data, kCues, id, Cols::cards, true);
}

void PlayerData::Equip(const CueData& cue, bool save) {
    if (!m_data) return;
    engine::Log::Info("[PlayerData] Already have equiped " + (EquippedCue.empty() ? std::string("none") : EquippedCue));
    const std::string previous = EquippedCue;
    // SelectEquippedCue takes the first marked row, so a mark left on the old cue could win over
    // the new one at the next start. Equipping the same cue again clears its mark here and sets it
    // again just below.
    if (!previous.empty()) SetData<bool>(m_data, kCues, previous, Cols::equipped, false, false);
    if (!SetData<bool>(m_data, kCues, cue.ID, Cols::equipped, true, false)) {
        // Keep the table in step with the cue still equipped.
        if (!previous.empty()) SetData<bool>(m_data, kCues, previous, Cols::equipped, true, false);
        return;
    }
    engine::Log::Info("[PlayerData] New cue " + cue.ID);
    // Changed only after the row was written, and before the event, so listeners that read
    // EquippedCue already see the new cue.
    EquippedCue = cue.ID;
    OnCueChange.Fire(EquippedCue);
    if (save) m_data->SaveTo(m_dataPath);
}

bool PlayerData::PurchaseCue(const std::string& id, int32_t chipsCost, ::Currency currency, int32_t level, bool equip) {
    if (!m_data) return false;
    if (HavePurchaseCue(id)) {
        // Buying it again would charge for nothing (and clear the flag of an equipped cue).
        engine::Log::Warning("[PlayerData] " + id + " is already owned; nothing is charged");
        return false;
    }
    if (chipsCost < 0) {
        engine::Log::Error("[PlayerData] " + id + " has a negative price; not sold");
        return false;
    }
    Profile& profile = Profile::instance();
    // A price of 0 passes whatever the balance is. On a shortage, ChargeCurrency is called just to
    // fail: with 300 held and a price of 500 it takes nothing and returns false.
    if (!profile.HaveCurrency(currency, chipsCost)) {
        // The profile raises its shortage event.
        return profile.ChargeCurrency(currency, chipsCost, false, {});
    }
    // The cue, the charge and the equip are one operation on the save: a kill or a failed write
    // leaves all of them or none. Without a bound save the cue is saved first, then the charge.
    engine::SaveOperation op;
    // The tables and the balance are copied before the first write; undo restores exactly these
    // two values in memory.
    const engine::TableSet before = m_data->tables();
    const int32_t balance = profile.GetCurrency(currency);
    auto undo = [&] {
        op.Undo();
        // SetCurrency fires OnCurrencyUpdate, so it is skipped when the charge never changed the
        // balance.
        if (profile.GetCurrency(currency) != balance) profile.SetCurrency(currency, balance);
        m_data->tables() = before;
    };
    // The chain stops at the first write that fails, and undo then removes the cells already
    // written. The equipped cell is computed from EquippedCue, so a row that is already the
    // equipped one does not lose its mark.
    const bool written = SetData<bool>(m_data, kCues, id, Cols::equipped, id == EquippedCue, false) &&
                         SetData<bool>(m_data, kCues, id, Cols::purchased, true, false) &&
                         SetData<int32_t>(m_data, kCues, id, Cols::level, level, false);
    if (!written || !m_data->SaveTo(m_dataPath)) {
        undo();
        engine::Log::Error("[PlayerData] the purchase of " + id + " could not be saved; nothing was charged");
        return false;
    }
    // The charge is told not to save because ChargeCurrency drops the result of its own save;
    // calling SaveData here lets a failure undo the purchase. An id of "oak" is reported as
    // "CUE_OAK".
    if (!profile.ChargeCurrency(currency, chipsCost, false, "CUE_" + Upper(id)) || !profile.SaveData()) {
        undo();
        // The purchased row was already passed to SaveTo above, so the restored tables have to be
        // written over it.
        m_data->SaveTo(m_dataPath);
        engine::Log::Error("[PlayerData] the charge for " + id + " could not be saved; the purchase is undone");
        return false;
    }
    if (equip) {
        // Equip needs a full CueData, and the list contains this cue only because its row was
        // written above.
        for (const CueData& cue : PurchasedCues(DataEnvironment::Get().GameData))
            if (cue.ID == id) {
                Equip(cue, true);
                break;
            }
    }
    if (!op.Commit()) {
        undo();
        engine::Log::Error("[PlayerData] the purchase of " + id + " could not be saved; nothing was charged");
        return false;
    }
    return true;
}

bool PlayerData::PurchaseCue(const std::string& id, int32_t cueCost) {
    if (!m_data) return false;
    // A negative cost is refused, as subtracting it would hand out cards.
    if (cueCost < 0 || HavePurchaseCue(id)) return false;
    const int32_t cards = GetCards(id);
    if (cards < cueCost) return false;
    // Only the player tables change here, so this copy is all that a failed write needs. With 12
    // cards and a cost of 10, the row ends with 2 cards, owned, at level 1.
    const engine::TableSet before = m_data->tables();
    const bool written = SetData<int32_t>(m_data, kCues, id, Cols::cards, std::max(cards - cueCost, 0), false) &&
                         SetData<bool>(m_data, kCues, id, Cols::purchased, true, false) &&
                         SetData<int32_t>(m_data, kCues, id, Cols::level, 1, false);
    if (!written || !m_data->SaveTo(m_dataPath)) {
        m_data->tables() = before;
        engine::Log::Error("[PlayerData] the unlock of " + id + " could not be saved; the cards are kept");
        return false;
    }
    return true;
}

bool PlayerData::ChangeCardCueValue(const std::string& id, int32_t quantity, bool set) {
    const int32_t old = GetCards(id);
    // Added in 64 bits and then clamped: 2147483000 cards plus 1000 gives 2147483647 instead of
    // overflowing. When set is true the sum is ignored and quantity becomes the new value as it
    // is.
    const int64_t sum = int64_t{old} + quantity;
    const int32_t value = set ? quantity
                              : static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                         std::numeric_limits<int32_t>::max()));
    engine::Log::Info("[PlayerData] (" + id + ") " + std::to_string(old) + " + " + std::to_string(quantity) + " = " +
                      std::to_string(value));
    const bool ok = SetData<int32_t>(m_data, kCues, id, Cols::cards, value, false);
    engine::Log::Info(std::string("[PlayerData] Success ? ") + (ok ? "True" : "False"));
    if (ok) m_data->SaveTo(m_dataPath);
    return ok;
}

// Goes through the booster's Buy instead of writing a cell here. The result says whether a booster
// with this id was found, and the loop goes on after a match.
bool PlayerData::ChangeCardBoosterValue(const std::string& id, int32_t quantity, bool /*set*/) {
    if (!Consts::gameDB) return false;
    bool matched = false;
    for (const auto& booster : Consts::gameDB->Boosters()) {
        if (!booster || booster->id != id) continue;
        matched = true;
        booster->Buy(CostsInfo(quantity, 0, ::Currency::Gold), Profile::PURCHASE_SOURCE_BOOSTER, true, nullptr,
                     nullptr);
    }
    return matched;
}

std::vector<CueData> PlayerData::PurchasedCues(engine::DataTableStore* gameData) {
    if (!gameData) gameData = DataEnvironment::Get().GameData;
    std::vector<CueData> list;
    const engine::DataTable* cues = m_data ? m_data->Table(kCues) : nullptr;
    if (!cues || !gameData) return list;
    // Index is the row position, so a row with an empty key is left out but still uses up its
    // number: keys "a", "" and "c" give indexes 0 and 2.
    for (size_t p = 0; p < cues->Count(); ++p) {
        const std::string& key = cues->KeyAt(p);
        if (!key.empty()) list.emplace_back(gameData, key, static_cast<int32_t>(p));
    }
    return list;
}

} // namespace Korvane::Core
