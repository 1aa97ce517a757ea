/*
 * Gathers the string ids under which settings, counters, properties and achievements are known,
 * plus the numeric achievement tags. The strings matter more than the constant names: a value
 * saved under one string isn't found under another, so renaming a constant is harmless while
 * editing its text loses what players have stored. Counters start with c_, properties with p_ and
 * achievements with a_, which keeps equal endings apart, as in c_tc, p_tc and a_tc.
 */
#pragma once

#include <array>
#include <cstdint>

// Key names of the preference store, and the ids of the game's counters, properties and achievements.
class PrefKeys {
public:
    static constexpr const char* PDPK = "PDPK";
    static constexpr const char* PPPDK = "PPPDK";
    static constexpr const char* SAVEDPLAYERNAME = "savedPlayerName";
    static constexpr const char* LASTVERSION = "lastVersion";
    static constexpr const char* QUALITY = "quality";
    static constexpr const char* SENSITIVITY = "sensitivity";
    // The text is plain "volume", unlike the prefixed keys of the other volumes.
    static constexpr const char* MASTERVOLUME = "volume";
    static constexpr const char* UIVOLUME = "ui-volume";
    static constexpr const char* EFFECTVOLUME = "effect-volume";
    static constexpr const char* MUSICVOLUME = "music-volume";
    static constexpr const char* VIBRATE = "vibrate";
    static constexpr const char* FIXED_ORIENTATION = "fixedOrientation";
    static constexpr const char* CUEOFFERINDEX = "cueOfferIndex";
    static constexpr const char* CUESTARTERPACKCUEINDEX = "cueStarterPackIndex";
    static constexpr const char* VIEWEDTIMEDRULES = "viewedTimedRules";
    static constexpr const char* VIEWEDTURNRULES = "viewedTurnRules";
    // The text differs from the constant's name here and in the next key, so search for both when
    // tracing a use.
    static constexpr const char* TIMESTOREVIEW = "playTimesToReview";
    static constexpr const char* TIMESTOMPREVIEW = "playTimesToMPReview";
    static constexpr const char* MPUNLOCKEDPOPUP = "mpUnlockedPopup";
    static constexpr const char* MPQUEUEDTIMES = "mpQueuedTimes";
    static constexpr const char* MPFEEDBACKTIMES = "mpFeedbackTimes";
    static constexpr const char* MPBETAPOPUP = "mpBetaPopup";
    static constexpr const char* CUE_TRIAL = "cueTrial";
    // The pointer itself isn't const, unlike the other keys, so it can be reassigned and can't be
    // used in a constant expression.
    inline static const char* SHOWFORCEDCACHED = "showForcedCached";
    static constexpr const char* ACTIVE_MATCH = "activeMatchRoomName";
    // MenuControllerGenerator::Setup stores 1 here on the first start; a missing key or any other
    // value counts as a first start.
    static constexpr const char* ISFIRSTTIMESTARTED = "IsFirstTimeStarted";

    // Deleted when the app version changes, in this order.
    inline static std::array<const char*, 2> resetOnUpdate{VIEWEDTIMEDRULES, VIEWEDTURNRULES};

    // Counters.
    static constexpr const char* c_matchesPlayed = "c_mp";
    static constexpr const char* c_matchesVictory = "c_mv";
    // An added "o" marks the online counterpart: c_mp and c_omp, c_mv and c_omv.
    static constexpr const char* c_onlineMatchsPlayed = "c_omp";
    static constexpr const char* c_onlineMatchsVictory = "c_omv";
    static constexpr const char* c_pottedBalls = "c_pb";
    static constexpr const char* c_totalWinnings = "c_tw";
    static constexpr const char* c_winStreak = "c_ws";
    static constexpr const char* c_tutorialComplete = "c_tc";
    static constexpr const char* c_cuesPurchased = "c_cp";
    // With club id 7 the counter is "c_rv7". No other counter may start with "c_rv", or the two
    // could clash.
    static constexpr const char* c_romVictory = "c_rv"; // followed by the club id
    // Properties.
    static constexpr const char* p_pot100 = "p_p100";
    // Each property has an achievement with the same ending below, such as p_p500 and a_p500; keep
    // the two lists in step.
    static constexpr const char* p_pot500 = "p_p500";
    static constexpr const char* p_1victory = "p_1v";
    static constexpr const char* p_5victory = "p_5v";
    static constexpr const char* p_10victory = "p_10v";
    static constexpr const char* p_50victory = "p_50v";
    static constexpr const char* p_100victory = "p_100v";
    static constexpr const char* p_1000victory = "p_1000v";
    static constexpr const char* p_tutorialComplete = "p_tc";
    static constexpr const char* p_1cuePurchased = "p_1cp";
    // Achievements.
    static constexpr const char* a_pot100 = "a_p100";
    static constexpr const char* a_pot500 = "a_p500";
    static constexpr const char* a_1victory = "a_1v";
    static constexpr const char* a_5victory = "a_5v";
    static constexpr const char* a_10victory = "a_10v";
    static constexpr const char* a_50victory = "a_50v";
    static constexpr const char* a_100victory = "a_100v";
    static constexpr const char* a_1000victory = "a_1000v";
    static constexpr const char* a_tutorialComplete = "a_tc";
    static constexpr const char* a_1cuePurchased = "a_1cp";

    // Achievement group tags.
    static constexpr int16_t agt_inGame = 1;
    // Plain numbers, not bit flags: 3 equals 1 | 2, so tags can't be combined with OR.
    static constexpr int16_t agt_postMatch = 2;
    static constexpr int16_t agt_inShop = 3;
};
