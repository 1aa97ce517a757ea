#pragma once

#include <algorithm>

class CasinoData;
class MatchCardData;

namespace Korvane::UI::Casino {

// The one career model every screen of the career map reads: `done` is the number of career
// levels finished, levels are numbered from 1 (index + 1).
struct CareerRules {
    static bool Done(int levelNumber, int done) { return levelNumber - 1 < done; }
    static bool Playable(int levelNumber, int done, bool linear) { return levelNumber - 1 <= done || !linear; }
    static bool Aced(int levelNumber, int done, int stars) { return Done(levelNumber, done) && stars > 2; }
    // The first level not done, kept within a career of `length` levels.
    static int CurrentIndex(int done, int length) { return std::clamp(done, 0, std::max(0, length - 1)); }
    // The card's own stake, the casino's when the card has none.
    static int Price(const MatchCardData& card, const CasinoData* casino);
};

} // namespace Korvane::UI::Casino
