/*
 * Finds a career level's card by its position in the current catalogue; the returned pointer is
 * borrowed and shares no ownership of the card.
 */
#include "data/Data/LevelData.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"

namespace Korvane::Core::Data {

::MatchCardData* LevelData::MatchCardData() const {
    if (!Consts::gameDB) return nullptr;
    const GameDataBase::CardList& cards = Consts::gameDB->CarreerMatchData();
    if (matchDetailsID < 0 || matchDetailsID >= static_cast<int32_t>(cards.size())) return nullptr;
    return cards[static_cast<size_t>(matchDetailsID)].get();
}

} // namespace Korvane::Core::Data
