#pragma once

#include <cstdint>
#include <span>

// The game's balance: cue values from stats, experience, prizes, ranks and the currency exchange.
class GameMath {
public:
    inline static float cuePowerLevelFraction = 0.063f;
    inline static float cueAimLevelFraction = 0.153f;
    inline static float cueSpinLevelFraction = 0.079f;

    static float CuePower(int powerLevel, float tableStatusMultiplier);
    static float CuePower(float powerLevel, float tableStatusMultiplier);
    // The multiplier is not applied to aim.
    static float CueAim(int aimLevel, float tableStatusMultiplier);
    static float CueAim(float aimLevel, float tableStatusMultiplier);
    static float CueSpin(int spinLevel, float tableStatusMultiplier);
    static float CueSpin(float spinLevel, float tableStatusMultiplier);
    static float CueTime(int timeLevel);
    static float CueTime(float cueExtraTime);

    // The total experience at which targetLevel is reached.
    static uint32_t TargetExp(int targetLevel);
    static int MatchExp(bool winner, int myLevel, int otherLevel, int baseExp, int bet,
                        std::span<const float> extraMultipliers);
    static int MatchPrize(int bet, bool againstAI);
    static int MatchExtraOrRecover(int bet, bool winner, bool againstAI);
    static int LevelUpReward(int level);
    static int GetRank(int level);
    static int RechargeCost(bool hard, int price);
    // The gold worth of an amount of gems, and the gems worth an amount of gold.
    static int ConvertCash(int cashAmount);
    static int ConvertGold(int goldAmount);

    // The lower bound is tested first: with lo > hi, every v < lo gives lo and every other v gives hi.
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    // Float to int that saturates at the 32-bit limits (and gives 0 for NaN) instead of being undefined.
    static int FloorToInt(float v);
    static int CeilToInt(float v);
    static int RoundToInt(float v);
};
