#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Item counts a match reward carries, by item name.
class ItemReward {
public:
    ItemReward() = default;
    ItemReward(std::initializer_list<std::pair<std::string, int32_t>> amounts) : m_amounts(amounts) {}

    void Set(std::string item, int32_t amount);
    const int32_t* Find(std::string_view item) const;
    const std::vector<std::pair<std::string, int32_t>>& amounts() const { return m_amounts; }

    // Into the profile's inventory: an owned item's count becomes the amount (set) or grows by it;
    // a missing item is added only with createIfMissing.
    void ApplyToInventory(bool set, bool createIfMissing) const;
    void ApplyToInventory(std::string_view item, bool set, bool createIfMissing) const;
    // Writes the amount into the player table "itens" (not saved); always overwrites or creates.
    void ApplyToData(std::string_view item, bool set, bool createIfMissing) const;

private:
    void ApplyOne(const std::string& item, int32_t amount, bool set, bool createIfMissing) const;
    std::vector<std::pair<std::string, int32_t>> m_amounts;
};
