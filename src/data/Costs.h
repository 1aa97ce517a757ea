/*
 * Keeps prices in a vector where each pack name appears once and stays at its first position. The
 * constructors all fill it through Set, and a repeated name keeps the last price given.
 */
#pragma once

#include "data/CostsInfo.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An item's prices by pack name, in the order they were added.
class Costs {
public:
    static constexpr const char* DEFAULT_PACK = "default";

    // Starts with a "default" pack at CostsInfo's own defaults, 100 gold for one unit, whereas an
    // empty list of packs leaves none.
    Costs() { Set(DEFAULT_PACK, CostsInfo()); }
    Costs(std::string key, CostsInfo info) { Set(std::move(key), info); }
    explicit Costs(std::vector<std::pair<std::string, CostsInfo>> packs) {
        for (auto& [k, v] : packs)
            Set(std::move(k), v);
    }
    Costs(std::initializer_list<std::pair<std::string, CostsInfo>> packs) {
        for (const auto& [k, v] : packs)
            Set(k, v);
    }

    // The pointer leads into m_packs, so a later Set that adds a pack may leave it dangling.
    const CostsInfo* Find(std::string_view pack) const {
        for (const auto& [k, v] : m_packs)
            if (k == pack) return &v;
        return nullptr;
    }
    bool Contains(std::string_view pack) const { return Find(pack) != nullptr; }
    // Replaces the pack of that name, or adds it at the end.
    void Set(std::string pack, CostsInfo info) {
        for (auto& [k, v] : m_packs)
            if (k == pack) {
                v = info;
                return;
            }
        m_packs.emplace_back(std::move(pack), info);
    }
    size_t size() const { return m_packs.size(); }
    const std::vector<std::pair<std::string, CostsInfo>>& packs() const { return m_packs; }

private:
    std::vector<std::pair<std::string, CostsInfo>> m_packs;
};
