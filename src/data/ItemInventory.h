#pragma once

#include "data/ProfileData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Item;

// The player's item counts by item name, with the lock entries (name + "-lock"), in the order added.
class ItemInventory {
public:
    using Data = Pocketry::Old::ProfileData::ItemData;

    ItemInventory() = default;
    explicit ItemInventory(const std::vector<Data>* datas);

    std::vector<Data> Serialize() const;
    static ItemInventory Deserialize(const std::vector<Data>& datas) { return ItemInventory(&datas); }
    // The first catalogue item of that name; none without a catalogue.
    static Item* GetItem(std::string_view key);

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // 0 when absent.
    int32_t Get(std::string_view name) const;
    // Sets the count, adding the entry when missing.
    void Set(std::string_view name, int32_t count);
    // Adds to the count (added with the amount when missing), saturating at the 32-bit limits.
    void Add(std::string_view name, int32_t amount);
    size_t size() const { return m_items.size(); }

private:
    const Data* Find(std::string_view name) const;
    Data* Find(std::string_view name);
    std::vector<Data> m_items;
};
