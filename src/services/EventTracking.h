#pragma once

#include "engine/services/LocalAnalyticsService.h"

#include <cstdint>
#include <string>
#include <vector>

// The one place the game reports analytics events. Every event goes through the gate `LogEvent`,
// which drops it unless the cloud service is available, and gets the gold balance appended.
// Events go to the local analytics stand-in (engine::LocalAnalyticsService); no purchase is ever
// reported as revenue: the desktop build has no payment provider.
//
// How to bind: at start-up call `EventTracking::BindEconomyHooks()` once, so the profile's credits,
// charges and cue unlocks are reported.
class EventTracking {
public:
    using Parameter = engine::LocalAnalyticsService::Parameter;

    static constexpr const char* kStatsGuidEntry = "guid";
    static constexpr const char* kStatsFtueEntry = "ftue";

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    static void LogEvent(const std::string& name, const std::string& paramName, int paramValue);
    static void LogEvent(const std::string& name, const std::string& paramName, const std::string& paramValue);

    static void LogEventFTUE(int step);
    static void CurrencyEarn(const std::string& name, int amount, const std::string& source_id);
    static void CurrencySpend(const std::string& name, int amount, const std::string& item_name);
    static void LevelStart(int levelNum);
    static void LevelEnd(int levelNum, int success, const std::string& level_help, int level_category,
                         const std::string& level_initials, const std::string& level_results,
                         const std::string& level_cue);
    static void UnlockCue(const std::string& id_cue, const std::string& unlock_mode);
    static void AdView(const std::string& ad_type, const std::string& ad_name, const std::string& ad_state);
    static void LevelRating(const std::string& level_name, bool liked);

    // Points the profile's and the cues' report hooks (EconomyHooks) at the events below.
    static void BindEconomyHooks();

    static Parameter GetBalanceParam();
    static Parameter GetMatchGuid();

    // A copy of `Org` with `New_Value` at `index`; one longer, with the value at the end, when
    // `index` is negative. An index past the end is clamped to the end.
    template <class T> static std::vector<T> AddtoArray(const std::vector<T>& Org, T New_Value, int index) {
        std::vector<T> out = Org;
        if (index < 0) {
            out.push_back(std::move(New_Value));
        } else if (static_cast<size_t>(index) < out.size()) {
            out[static_cast<size_t>(index)] = std::move(New_Value);
        } else {
            out.push_back(std::move(New_Value));
        }
        return out;
    }

    // "12" -> "012": the step or level in at least three digits.
    static std::string ThreeDigits(int value);
};
