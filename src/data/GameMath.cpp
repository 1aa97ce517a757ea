/*
 * Computes the game's balance values from plain numbers, with slopes held in the class's static
 * fields and limits and rates from Consts. Cue power, aim and spin are straight lines over a
 * clamped level, while experience, prizes and prices are worked out in float or wide integers and
 * brought back to int at the end. That last step goes through ToInt or Saturate, so a result
 * beyond the int range stops at the limit instead of wrapping. MatchExtraOrRecover builds on
 * MatchPrize, so a change to the prize moves both.
 */
#include "data/GameMath.h"

#include "boot/Consts.h"
#include "engine/core/Log.h"
#include "foundation/framework/DebugU.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// The value of each line at level 0, before any table multiplier. The matching slopes are static
// fields of the class and can be changed at run time.
constexpr float kLevelZeroPower = 0.21f;
constexpr float kLevelZeroAim = 0.36f;
constexpr float kLevelZeroSpin = 0.21f;

// NaN has to be tested first: it fails both comparisons and would reach the cast, which is
// undefined for it. Comparing in double matters too, as a float can't hold the largest int
// exactly.
int ToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// For products already widened to 64 bits: 600,000,000 times 4 is 2,400,000,000 and comes back as
// 2,147,483,647.
int Saturate(int64_t v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace

int GameMath::FloorToInt(float v) {
    return ToInt(std::floor(static_cast<double>(v)));
}
int GameMath::CeilToInt(float v) {
    return ToInt(std::ceil(static_cast<double>(v)));
}
// Follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives 4.
int GameMath::RoundToInt(float v) {
    return ToInt(std::nearbyint(static_cast<double>(v)));
}

namespace {

// Clamping comes before the slope, so levels outside the Consts range give the value at its nearer
// end. With power's slope of 0.063, a level 5 inside the range gives 0.063 * 5 + 0.21 = 0.525.
float LevelStat(float fraction, float level, float levelZero) {
    const float clamped =
        GameMath::Clamp(level, float(Consts::MIN_CUE_STATS_LEVEL), float(Consts::MAX_CUE_STATS_LEVEL));
    return fraction * clamped + levelZero;
}

} // namespace

// The integer forms clamp to the same whole levels as the float forms.
float GameMath::CuePower(int powerLevel, float tableStatusMultiplier) {
    return CuePower(static_cast<float>(powerLevel), tableStatusMultiplier);
}
float GameMath::CuePower(float powerLevel, float tableStatusMultiplier) {
    return LevelStat(cuePowerLevelFraction, powerLevel, kLevelZeroPower) * tableStatusMultiplier;
}
float GameMath::CueAim(int aimLevel, float tableStatusMultiplier) {
    return CueAim(static_cast<float>(aimLevel), tableStatusMultiplier);
}
float GameMath::CueAim(float aimLevel, float /*tableStatusMultiplier*/) {
    return LevelStat(cueAimLevelFraction, aimLevel, kLevelZeroAim);
}
float GameMath::CueSpin(int spinLevel, float tableStatusMultiplier) {
    return CueSpin(static_cast<float>(spinLevel), tableStatusMultiplier);
}
float GameMath::CueSpin(float spinLevel, float tableStatusMultiplier) {
    return LevelStat(cueSpinLevelFraction, spinLevel, kLevelZeroSpin) * tableStatusMultiplier;
}
// The two overloads differ in more than type: CueTime(3) adds 6 to the base, CueTime(3.0f) adds 3.
// Neither clamps its argument.
float GameMath::CueTime(int timeLevel) {
    return 2.0f * static_cast<float>(timeLevel) + Consts::BASE_CUE_TIME;
}
float GameMath::CueTime(float cueExtraTime) {
    return cueExtraTime + Consts::BASE_CUE_TIME;
}

// Half the cube of the level, rounded down: level 3 needs 27 / 2 = 13, level 10 needs 500. The
// early return also keeps a negative level from becoming a huge unsigned number.
uint32_t GameMath::TargetExp(int targetLevel) {
    if (targetLevel < 2) return 0;
    const uint64_t n = static_cast<uint64_t>(targetLevel);
    const uint64_t total = n * n * n / 2;
    return total > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(total);
}

int GameMath::MatchExp(bool winner, int myLevel, int otherLevel, int baseExp, int bet,
                       std::span<const float> extraMultipliers) {
    // A level below 1 (an opponent without a maximum level) would divide by zero; it plays as level 1.
    const float my = static_cast<float>(myLevel < 1 ? 1 : myLevel);
    const float other = static_cast<float>(otherLevel < 1 ? 1 : otherLevel);
    const float loser = winner ? other : my;
    const float won = winner ? my : other;
    // Above 1 when the winner had the lower level, below 1 when the higher. Level 1 beating level
    // 10 gives 1.9, cut to 1.68; level 10 beating level 1 gives -8, raised to 0.315.
    const float c = Clamp((loser - won) / loser + 1.0f, 0.315f, 1.68f);
    // The bet is divided as an integer on purpose of the formula's steps: 419,999 adds nothing,
    // 420,000 adds one whole step.
    float m = 1.0f + (static_cast<float>(bet / 420000) + 0.1f) * 0.63f * c;
    for (float x : extraMultipliers)
        m *= x;
    const float a = 2.0f * loser + 10.0f;
    const float b = loser + won + 10.0f;
    const float e = (static_cast<float>(baseExp) * loser / 5.0f) * ((a * a) / (b * b)) * m;
    // Two level 5 players with base 100, bet 0 and no extras: m is 1.063, so the winner gets 106 +
    // 1 = 107 and the loser 44 + 1 = 45. The sum is 64-bit so that adding 1 to a saturated value
    // can't overflow.
    const int result = Saturate(static_cast<int64_t>(FloorToInt(e * (winner ? 1.0f : 0.42f))) + 1);
    if (Plimber::DebugU::enabled())
        engine::Log::Warning(std::string("[GameMath] Calculating match exp: win?") + (winner ? "True" : "False") +
                             " base:" + std::to_string(baseExp) + " multpliers:" + std::to_string(m) +
                             " mlvl:" + std::to_string(myLevel) + " olvl:" + std::to_string(otherLevel) +
                             "\n r:" + std::to_string(result) + "exp");
    return result;
}

int GameMath::MatchPrize(int bet, bool againstAI) {
    const float f = againstAI ? (Consts::isPremium ? 1.0f : Consts::SINGLEPLAYER_PRIZEMULTIPLIER) : 1.0f;
    return FloorToInt(static_cast<float>(bet) * 2.0f * f);
}

int GameMath::MatchExtraOrRecover(int bet, bool winner, bool againstAI) {
    const int p = MatchPrize(bet, againstAI);
    const int percent = againstAI ? Consts::SP_EXTRAPRIZEPERCENT : Consts::MP_EXTRAPRIZEPERCENT;
    const int maximum = againstAI ? Consts::SP_EXTRAPRIZEMAX : Consts::MP_EXTRAPRIZEMAX;
    // A loser gets half the share. The floor of 100 below holds even for a bet of 0.
    const int a = RoundToInt((winner ? 1.0f : 0.5f) * (static_cast<float>(percent) / 100.0f * static_cast<float>(p)));
    return Clamp(a, 100, maximum);
}

// Rounds the level up to a full ten: 10 gives 10, 11 gives 20, and premium doubles that.
int GameMath::LevelUpReward(int level) {
    const int reward = Saturate(int64_t{CeilToInt(static_cast<float>(level) / 10.0f)} * 10);
    return Consts::isPremium ? Saturate(int64_t{reward} * 2) : reward;
}

// Levels 0 to 19 are rank 1 and level 20 starts rank 2, up to TOTAL_RANKS.
int GameMath::GetRank(int level) {
    return Clamp(CeilToInt((static_cast<float>(level) + 1.0f) / 20.0f), 1, Consts::TOTAL_RANKS);
}

int GameMath::RechargeCost(bool hard, int price) {
    return hard ? Saturate(int64_t{price} * 4) : FloorToInt(static_cast<float>(price) * 0.1f);
}

int GameMath::ConvertCash(int cashAmount) {
    return Saturate(int64_t{cashAmount} * Consts::premiumCashConversion);
}

// Rounds up, so 1 gold costs a whole gem and 111 gold cost 2. The rate is separate from the one
// ConvertCash uses.
int GameMath::ConvertGold(int goldAmount) {
    return CeilToInt(static_cast<float>(goldAmount) / 110.0f);
}
