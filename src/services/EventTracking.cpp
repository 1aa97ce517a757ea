/*
 * Turns game happenings into named analytics events with parameters. Each reporting method builds
 * its list and hands it to LogEvent, whose vector overload does the sending: it drops the event
 * without an available cloud service or a running engine, and otherwise adds the gold balance. The
 * match id and the last reported FTUE step come from the stats table of the player store. Currency
 * and cue events arrive through EconomyHooks once BindEconomyHooks has run.
 */
#include "services/EventTracking.h"

#include "data/DataEnvironment.h"
#include "data/EconomyHooks.h"
#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "services/CloudController.h"

#include <cstdio>

using Korvane::Core::PlayerData;
using Keys = Korvane::Core::PlayerData_KEYS::stats;

void EventTracking::LogEvent(const std::string& name) {
    LogEvent(name, std::vector<Parameter>{});
}

void EventTracking::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // The gates come first, so the balance is read only for an event that is sent. Index -1 makes
    // AddtoArray append to a copy: level_name and level_id become level_name, level_id and
    // balance_soft, and the caller's list stays as it was.
    if (!Korvane::Cloud::CloudController::isAvailable()) return;
    engine::Engine* running = engine::Engine::CurrentOrNull();
    if (!running) return;
    running->Service<engine::LocalAnalyticsService>().LogEvent(name, AddtoArray(parameters, GetBalanceParam(), -1));
}

void EventTracking::LogEvent(const std::string& name, const std::string& paramName, int paramValue) {
    LogEvent(name, {{paramName, int64_t{paramValue}}});
}

void EventTracking::LogEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
    LogEvent(name, {{paramName, paramValue}});
}

std::string EventTracking::ThreeDigits(int value) {
    char buffer[16];
    // Three is a minimum width, not a limit: 7 gives "007" and 1234 gives "1234". The buffer has
    // room for a 32-bit int, at most 11 characters and the terminator.
    std::snprintf(buffer, sizeof buffer, "%03d", value);
    return buffer;
}

void EventTracking::LogEventFTUE(int step) {
    engine::DataTableStore* store = Korvane::Core::DataEnvironment::Get().PlayerStore();
    if (store) {
        const int32_t reported =
            PlayerData::GetData<int32_t>(store, Keys::TableName, kStatsFtueEntry, Keys::collumns::event_ftue, true);
        // The stored step is a high-water mark: with 5 stored, steps 5 and 4 end here, while 7 is
        // stored and reported, after which 6 no longer can be. Without a store nothing is
        // remembered and a repeated step is reported again.
        if (reported >= step) return;
        // Stored even when the event is dropped, so no step is ever reported twice.
        PlayerData::SetData<int32_t>(store, Keys::TableName, kStatsFtueEntry, Keys::collumns::event_ftue, step, true);
    }
    // Step 12 gives two events: ftue_landmark with the text "12" as a parameter, and
    // ftue_landmark_012 with the step in its name.
    LogEvent("ftue_landmark", "step_number", std::to_string(step));
    LogEvent("ftue_landmark_" + ThreeDigits(step));
}

void EventTracking::CurrencyEarn(const std::string& name, int amount, const std::string& source_id) {
    LogEvent("earn_virtual_currency",
             {{"virtual_currency_name", name}, {"value", int64_t{amount}}, {"source_id", source_id}});
}

void EventTracking::CurrencySpend(const std::string& name, int amount, const std::string& item_name) {
    LogEvent("spend_virtual_currency",
             {{"virtual_currency_name", name}, {"value", int64_t{amount}}, {"item_name", item_name}});
}

void EventTracking::LevelStart(int levelNum) {
    // GetMatchGuid runs while the list is built, so the store is read even if LogEvent then drops
    // the event. The numbered event below carries no match id.
    LogEvent("level_start", {{"level_name", int64_t{levelNum}}, GetMatchGuid()});
    LogEvent("level_start_" + ThreeDigits(levelNum));
}

void EventTracking::LevelEnd(int levelNum, int success, const std::string& level_help, int level_category,
                             const std::string& level_initials, const std::string& level_results,
                             const std::string& level_cue) {
    LogEvent("level_end", {{"level_name", int64_t{levelNum}},
                           {"success", int64_t{success}},
                           {"level_help", level_help},
                           {"level_category", int64_t{level_category}},
                           {"level_initials", level_initials},
                           {"level_results", level_results},
                           {"level_cue", level_cue},
                           GetMatchGuid()});
}

void EventTracking::UnlockCue(const std::string& id_cue, const std::string& unlock_mode) {
    LogEvent("unlock_cue", {{"id_cue", id_cue}, {"unlock_mode", unlock_mode}});
}

void EventTracking::AdView(const std::string& ad_type, const std::string& ad_name, const std::string& ad_state) {
    LogEvent("ad_view", {{"ad_type", ad_type}, {"ad_name", ad_name}, {"ad_state", ad_state}});
}

void EventTracking::LevelRating(const std::string& level_name, bool liked) {
    LogEvent("level_rating",
             {{"level_name", level_name}, {"value", std::string(liked ? "Yes" : "No")}, GetMatchGuid()});
}

void EventTracking::BindEconomyHooks() {
    auto& hooks = EconomyHooks::Get();
    // A string_view does not convert implicitly to std::string, so each argument is copied. The
    // lambdas capture nothing and need no object kept alive.
    hooks.currencyEarn = [](std::string_view kind, int amount, std::string_view source) {
        CurrencyEarn(std::string(kind), amount, std::string(source));
    };
    hooks.currencySpend = [](std::string_view kind, int amount, std::string_view item) {
        CurrencySpend(std::string(kind), amount, std::string(item));
    };
    hooks.unlockCue = [](std::string_view cueId, std::string_view mode) {
        UnlockCue(std::string(cueId), std::string(mode));
    };
}

EventTracking::Parameter EventTracking::GetBalanceParam() {
    const Profile* profile = Profile::current();
    // Sent as text, and as "0" when there is no current profile.
    return {"balance_soft", std::to_string(profile ? profile->GetCurrency(Currency::Gold) : 0)};
}

EventTracking::Parameter EventTracking::GetMatchGuid() {
    engine::DataTableStore* store = Korvane::Core::DataEnvironment::Get().PlayerStore();
    // Stays empty without a store; level_id is still sent, so the event keeps the same set of
    // parameters.
    std::string guid;
    if (store)
        guid =
            PlayerData::GetData<std::string>(store, Keys::TableName, kStatsGuidEntry, Keys::collumns::match_guid, true);
    return {"level_id", guid};
}
