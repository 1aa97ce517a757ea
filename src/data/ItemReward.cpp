/*
 * Holds a reward's amounts as a small list of names and numbers and hands them out to one of two
 * places: the current profile's inventory, through ApplyOne, or the player data table, through
 * ApplyToData. Set replaces the amount of a name already listed.
 */
#include "data/ItemReward.h"

#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "data/Profile.h"

using Korvane::Core::PlayerData;
using Korvane::Core::PlayerData_KEYS;

void ItemReward::Set(std::string item, int32_t amount) {
    for (auto& [k, v] : m_amounts)
        if (k == item) {
            v = amount;
            return;
        }
    m_amounts.emplace_back(std::move(item), amount);
}

// Null when the reward doesn't carry the item. The pointer leads into the list, so a later Set
// that appends can leave it dangling.
const int32_t* ItemReward::Find(std::string_view item) const {
    for (const auto& [k, v] : m_amounts)
        if (k == item) return &v;
    return nullptr;
}

void ItemReward::ApplyOne(const std::string& item, int32_t amount, bool set, bool createIfMissing) const {
    Profile* profile = Profile::current();
    if (!profile) return;
    ::ItemInventory& inventory = profile->ItemInventory();
    // With 5 owned and an amount of 3, set leaves 3 and adding leaves 8; a missing item that may
    // be created starts at 3 either way.
    if (inventory.Has(item)) {
        if (set)
            inventory.Set(item, amount);
        else
            inventory.Add(item, amount);
    } else if (createIfMissing) {
        inventory.Set(item, amount);
    }
}

void ItemReward::ApplyToInventory(bool set, bool createIfMissing) const {
    for (const auto& [item, amount] : m_amounts)
        ApplyOne(item, amount, set, createIfMissing);
}

void ItemReward::ApplyToInventory(std::string_view item, bool set, bool createIfMissing) const {
    if (item.empty()) return;
    if (const int32_t* amount = Find(item)) ApplyOne(std::string(item), *amount, set, createIfMissing);
}

void ItemReward::ApplyToData(std::string_view item, bool /*set*/, bool /*createIfMissing*/) const {
    if (item.empty()) return;
    const int32_t* amount = Find(item);
    if (!amount) return;
    PlayerData::SetData<int32_t>(PlayerData_KEYS::itens::TableName, item, PlayerData_KEYS::itens::Default::quantity,
                                 *amount, false);
}
