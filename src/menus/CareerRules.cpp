/*
 * Picks the stake of a career match, with the casino as fallback for a card without a positive
 * cost.
 */
#include "menus/CareerRules.h"

#include "data/CasinoData.h"
#include "data/MatchCardData.h"

namespace Korvane::UI::Casino {

int CareerRules::Price(const MatchCardData& card, const CasinoData* casino) {
    const int cost = card.details().Cost();
    // Without a casino, the card's cost is returned even if it is zero.
    if (cost > 0 || !casino) return cost;
    return casino->Cost();
}

} // namespace Korvane::UI::Casino
