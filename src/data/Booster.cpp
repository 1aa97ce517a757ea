/*
 * Keeps a booster's use count in the player data, in a cell named by the item's id, and raises it
 * after the base item has handled each use.
 */
#include "data/Booster.h"

#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"

using Korvane::Core::PlayerData;
using Korvane::Core::PlayerData_KEYS;

int32_t Booster::UseCount() const {
    return PlayerData::GetData<int32_t>(PlayerData_KEYS::stats::TableName, STATS_ENTRY, id, 0, false);
}

void Booster::UseCount(int32_t value) {
    PlayerData::SetData<int32_t>(PlayerData_KEYS::stats::TableName, STATS_ENTRY, id, value, false);
}

void Booster::Use(bool consume) {
    Item::Use(consume);
    const int32_t count = UseCount();
    // Stays at INT32_MAX, where adding one would overflow.
    UseCount(count == INT32_MAX ? count : count + 1);
}
