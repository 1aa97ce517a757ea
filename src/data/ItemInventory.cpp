/*
 * Keeps item counts in a flat list searched from the front by name, so a name has one entry and
 * the list stays in order of first insertion. Has, Get, Set and Add all rest on Find, and Set is
 * the one place that writes a count or appends an entry.
 */
#include "data/ItemInventory.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "data/Item.h"
#include "engine/core/Log.h"

#include <limits>

ItemInventory::ItemInventory(const std::vector<Data>* datas) {
    if (!datas) return;
    for (const auto& d : *datas) {
        if (Has(d.name))
            engine::Log::Warning("[ItemInventory] '" + d.name + "' is saved twice; the last count is kept");
        // A repeated name overwrites the count in its first position instead of adding a second
        // entry.
        Set(d.name, d.quantity);
    }
}

std::vector<ItemInventory::Data> ItemInventory::Serialize() const {
    return m_items;
}

Item* ItemInventory::GetItem(std::string_view key) {
    if (!Consts::gameDB) return nullptr;
    for (Item* item : Consts::gameDB->Itens())
        if (item && item->name == key) return item;
    return nullptr;
}

int32_t ItemInventory::Get(std::string_view name) const {
    const Data* d = Find(name);
    return d ? d->quantity : 0;
}

void ItemInventory::Set(std::string_view name, int32_t count) {
    if (Data* d = Find(name)) {
        d->quantity = count;
        return;
    }
    m_items.push_back(Data{std::string(name), count});
}

void ItemInventory::Add(std::string_view name, int32_t amount) {
    // The sum is taken in 64 bits so it can't overflow before the clamp: 2147483647 plus 1 stays
    // 2147483647.
    const int64_t sum = int64_t{Get(name)} + amount;
    const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    Set(name, static_cast<int32_t>(sum < lo ? lo : (sum > hi ? hi : sum)));
}

const ItemInventory::Data* ItemInventory::Find(std::string_view name) const {
    for (const auto& d : m_items)
        if (d.name == name) return &d;
    return nullptr;
}

ItemInventory::Data* ItemInventory::Find(std::string_view name) {
    for (auto& d : m_items)
        if (d.name == name) return &d;
    return nullptr;
}
