/*
 * Handles an item's texts, stock, lock, packs and purchases. The item holds its packs in cost,
 * while stock and lock live in the player's Profile inventory under keys made from name; the
 * game-data table is keyed by id instead. Init overlays the packs in cost with the table's values,
 * so it has to run before a purchase that should use them. The short Buy forms find a pack through
 * GetPack and hand it to the first Buy, which charges, adds units, fires OnBuy and saves.
 */
#include "data/Item.h"

#include "boot/Consts.h"
#include "data/DataEnvironment.h"
#include "data/GameData_KEYS.h"
#include "data/PlayerData.h"
#include "data/Profile.h"
#include "data/TabulaExtension.h"
#include "engine/core/Log.h"
#include "engine/storage/DataTableStore.h"
#include "engine/storage/SaveOperation.h"
#include "engine/ui/Localization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using Korvane::Core::GameData_KEYS;

std::string Item::LocalizedName() const {
    return engine::ui::Localization::Current().Get(name);
}

std::string Item::Description() const {
    return engine::ui::Localization::Current().Get(name + "-DESC");
}

// Without a current profile this reads as 0, so screens can ask before one exists. The setter
// replaces the count rather than adding to it.
int32_t Item::Quantity() const {
    Profile* profile = Profile::current();
    return profile ? profile->ItemInventory().Get(name) : 0;
}

void Item::Quantity(int32_t value) {
    Profile::instance().ItemInventory().Set(name, value);
}

// The lock is an inventory entry of its own, so using up or clearing the stock leaves it alone.
// Without a profile the item counts as unlocked.
bool Item::Locked() const {
    Profile* profile = Profile::current();
    return profile && profile->ItemInventory().Get(name + LOCK_SUFFIX) > 0;
}

void Item::Locked(bool value) {
    Profile::instance().ItemInventory().Set(name + LOCK_SUFFIX, value ? 1 : 0);
}

// "POWERUP-GLOVE" gives "BOOSTER_GLOVE", and "ITEM-CHALK-2" gives "BOOSTER_CHALK". A name without
// a dash, or with neither CHALK nor POWERUP in it, gives an empty string.
std::string Item::AnalyticsName(std::string_view itemName) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t dash = itemName.find('-', start);
        // The parts are views into itemName and are valid only as long as its text is. The last
        // part is added before the loop ends, so a trailing dash yields an empty one.
        parts.push_back(itemName.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    const bool tagged =
        itemName.find("CHALK") != std::string_view::npos || itemName.find("POWERUP") != std::string_view::npos;
    if (parts.size() < 2 || !tagged) return {};
    // A part that is exactly CHALK wins wherever it stands; otherwise the second part names the
    // booster.
    for (auto p : parts)
        if (p == "CHALK") return "BOOSTER_CHALK";
    return "BOOSTER_" + std::string(parts[1]);
}

// The units go to this item's own name; itemName serves only the log and the analytics name.
// Without a pack or a profile nothing is charged, OnBuy stays silent and errorFeedback runs.
bool Item::Buy(const std::optional<CostsInfo>& info, const std::string& itemName, bool save,
               const Feedback& successFeedback, const Feedback& errorFeedback) {
    engine::Log::Info("[Item] Item.Buy itemName: " + itemName);
    const std::string analyticsName = AnalyticsName(itemName);
    bool success = false;
    Profile* profile = Profile::current();
    if (info && profile) {
        engine::Log::Info("[Item] Buying x" + std::to_string(info->quantity) + " for " + std::to_string(info->value) +
                          " " + std::string(CurrencyName(info->currency)));
        // One charge covers the whole pack: 5 units for 100 take 100 once, then add 1 five times.
        // The result decides whether units are added, saved and reported as bought.
        success = profile->ChargeCurrency(info->currency, info->value, false, analyticsName);
        for (int32_t unit = 1; unit <= info->quantity; ++unit) {
            engine::Log::Info(std::string("[Item] Buy with success ? ") + (success ? "True" : "False"));
            if (success) {
                profile->ItemInventory().Add(name, 1);
                engine::Log::Info("[Item] " + name + " adding " + std::to_string(info->quantity) + "! " +
                                  std::to_string(profile->ItemInventory().Get(name)));
            }
            // Fires once per unit, also after a failed charge, so listeners have to look at
            // success and not count events as purchases.
            OnBuy.Fire(*info, success, save);
        }
        if (save && success) {
            // The balance, the new units and the player tables are one operation on the save.
            engine::SaveOperation op;
            profile->SaveData();
            if (Korvane::Core::DataEnvironment::Get().PlayerData)
                Korvane::Core::DataEnvironment::Get().PlayerData->SaveAsync();
            op.Commit();
        }
    }
    // Runs after the save. The shorter overloads pass nullptr, which these tests skip.
    if (success && successFeedback) successFeedback();
    if (!success && errorFeedback) errorFeedback();
    return success;
}

bool Item::Buy(std::string_view packName, const std::string& itemName, const Feedback& successFeedback,
               const Feedback& errorFeedback) {
    return Buy(GetPack(packName), itemName, true, successFeedback, errorFeedback);
}

bool Item::Buy(std::string_view packName, const std::string& itemName) {
    return Buy(GetPack(packName), itemName, true, nullptr, nullptr);
}

// Joins prefix, count, a dash and the currency's name into a pack name. If cost has no pack of
// that name, GetPack falls back to the default one, whose quantity may differ from count.
bool Item::Buy(int count, const std::string& itemName, ::Currency currency, std::string_view prefix) {
    const std::string pack = std::string(prefix.empty() ? PREFIX : prefix) + std::to_string(count) + "-" +
                             std::string(CurrencyName(currency));
    return Buy(std::string_view(pack), itemName);
}

// Changes nothing in the item itself; whatever equipping means is up to the listeners of OnEquip.
void Item::Equip() {
    OnEquip.Fire(*this);
}

void Item::EquipCallback(Item& equipped) {
    OnEquip.Fire(equipped);
}

// Takes one unit and stops at 0. The change isn't saved here, so the caller has to see to that.
void Item::Use(bool consume) {
    if (!consume) return;
    Profile* profile = Profile::current();
    if (!profile || !profile->ItemInventory().Has(name)) return;
    const int32_t count = profile->ItemInventory().Get(name);
    if (count > 0) profile->ItemInventory().Set(name, count - 1);
}

// Two passes over the same table row, differing in the price column's suffix and the currency.
void Item::Init() {
    Init(PREFIX, AMOUNT_SUFFIX, GOLD_SUFFIX, ::Currency::Gold);
    Init(PREFIX, AMOUNT_SUFFIX, GEMS_SUFFIX, ::Currency::Gem);
}

namespace {

// A pack cell the game can use as a count or a price: finite, not negative, within 32 bits once rounded.
bool UsableAmount(float v) {
    return std::isfinite(v) && v >= 0.0f &&
           std::nearbyint(static_cast<double>(v)) <= std::numeric_limits<int32_t>::max();
}

} // namespace

void Item::Init(std::string_view prefix, std::string_view amountSuffix, std::string_view currencySuffix,
                ::Currency currency) {
    engine::DataTableStore* store = Korvane::Core::DataEnvironment::Get().GameData;
    const char* table = GameData_KEYS::boosters::TableName;
    if (!store || !store->EntryExists(table, id)) {
        engine::Log::Warning("[Item] Dont exist " + id + " on table " + table);
        return;
    }
    // Packs are numbered from 1 without gaps: the first number lacking an amount or a price ends
    // the loop, so a missing pack 3 hides pack 4. An unusable value only skips its own pack.
    for (int i = 1; i <= 99; ++i) {
        const std::string pack = std::string(prefix) + std::to_string(i);
        const auto amount = store->Get<float>(table, id, pack + std::string(amountSuffix));
        const auto price = store->Get<float>(table, id, pack + std::string(currencySuffix));
        if (!amount || !price) break;
        if (!UsableAmount(*amount) || !UsableAmount(*price)) {
            // A negative price would pay the player for buying; the authored pack stays.
            engine::Log::Error("[Item] " + id + " " + pack + " has a negative or unusable amount or price; skipped");
            continue;
        }
        // Rounds instead of cutting off, so a cell read as 4.9999 counts as 5.
        const auto quantity = static_cast<int32_t>(std::nearbyint(static_cast<double>(*amount)));
        const auto value = static_cast<int32_t>(std::nearbyint(static_cast<double>(*price)));
        cost.Set(pack, CostsInfo(quantity, value, currency));
    }
}

void Item::CleanInventory() {
    Profile* profile = Profile::current();
    if (profile && profile->ItemInventory().Has(name)) profile->ItemInventory().Set(name, 0);
}

// An unknown pack name isn't an error while a default pack exists: the buyer gets the default. The
// result is empty only when both are missing, and Buy then fails without charging.
std::optional<CostsInfo> Item::GetPack(std::string_view pack) const {
    if (const CostsInfo* info = cost.Find(pack)) return *info;
    if (const CostsInfo* info = cost.Find(Costs::DEFAULT_PACK)) return *info;
    return std::nullopt;
}
