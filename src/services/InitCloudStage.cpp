/*
 * Brings up the cloud service at start-up and merges remote table texts into the game data.
 * InitCloud launches the service and waits for its answer, then, when online, chains settings,
 * defaults and fetch and waits again before calling UpdateFromRemoteConfig. The service's
 * callbacks only set the two atomic flags; the routine polls them and does the merging itself. The
 * final callback runs whether or not the service can be used, so start-up goes on without it.
 */
#include "services/InitCloudStage.h"

#include "data/DataEnvironment.h"
#include "data/TableValueRules.h"
#include "engine/core/Log.h"
#include "engine/services/LocalCloudService.h"
#include "foundation/framework/DebugU.h"
#include "services/CloudController.h"

#include <map>

namespace Korvane::Cloud {

std::atomic<bool> InitCloudStage::IsCloudInitialized{false};
std::atomic<bool> InitCloudStage::IsRemoteConfigInitialized{false};

// A vector keeps the merge order as written; the map built from it in InitCloud is sorted by key
// and serves only to hand over the defaults.
const std::vector<std::pair<std::string, std::string>>& InitCloudStage::RemoteConfigDefault() {
    static const std::vector<std::pair<std::string, std::string>> defaults = {
        {"boosters", ""}, {"bundles", ""},          {"casinos", ""},    {"cue_stats", ""},
        {"cues", ""},     {"cues_progression", ""}, {"currencies", ""}, {"level_progression", ""},
        {"rewarded", ""}, {"levels", ""},           {"configs", ""}};
    return defaults;
}

engine::Routine InitCloudStage::InitCloud(engine::DataTableStore* gamedata, std::function<void()> callback) {
    engine::Log::Info("[InitScene] starting the cloud service");
    if (!IsCloudInitialized.load(std::memory_order_acquire)) {
        // The flag is set whatever the result, so it means "answered", not "usable"; isAvailable()
        // tells the latter. Set only on success, it would leave the wait below endless after a
        // failed check.
        co_await CloudController::InitAsync([](bool) { IsCloudInitialized.store(true, std::memory_order_release); });
        co_await engine::WaitUntil{[] { return IsCloudInitialized.load(std::memory_order_acquire); }};
    }
    engine::LocalCloudService& service = CloudController::Service();
    engine::Log::Info("[InitScene] remote configuration present");
    // Offline, or once a fetch has been answered, both the fetch and the merge are skipped.
    if (Korvane::Core::DataEnvironment::Get().Online() && !IsRemoteConfigInitialized.load(std::memory_order_acquire)) {
        std::map<std::string, std::string> defaults(RemoteConfigDefault().begin(), RemoteConfigDefault().end());
        // Nested so that each step starts from the completion of the one before: the defaults are
        // in place before the fetch begins. The fetch result is ignored, so a failed fetch also
        // ends the wait below.
        service.SetSettings(kMinimumFetchIntervalMs, 0, [&service, defaults] {
            service.SetDefaults(defaults, [&service] {
                service.FetchAndActivate(
                    [](bool) { IsRemoteConfigInitialized.store(true, std::memory_order_release); });
            });
        });
        engine::WaitUntil fetched{[] { return IsRemoteConfigInitialized.load(std::memory_order_acquire); }};
        co_await fetched;
        UpdateFromRemoteConfig(gamedata);
    }
    if (Plimber::DebugU::enabled())
        engine::Log::Info(std::string("[InitScene] cloud service available: ") +
                          (CloudController::isAvailable() ? "True" : "False"));
    if (callback) callback();
}

int InitCloudStage::UpdateFromRemoteConfig(engine::DataTableStore* gameData) {
    // Returns before the save at the end, so the store is left untouched in this case.
    if (!CloudController::isAvailable() || !gameData) return 0;
    engine::LocalCloudService& service = CloudController::Service();
    engine::CsvImportOptions options;
    options.check = &Korvane::Core::TableValueRules::Check;
    options.rowCheck = &Korvane::Core::TableValueRules::CheckRow;
    int merged = 0;
    for (const auto& [key, defaultValue] : RemoteConfigDefault()) {
        const std::string text = service.GetValue(key);
        // An empty text or one equal to the default brings nothing new, so the table keeps its
        // rows and the key is not counted.
        if (text.empty() || text == defaultValue) continue;
        const auto result = gameData->ImportCsv(key, text, options);
        // A failed key is logged and not counted, while a key with skipped rows still is: one
        // failure, one import with a skipped row and one full import return 2.
        if (!result.ok) {
            engine::Log::Error("[REMOTE CONFIG] Error on update " + key + "\n" + result.error);
            continue;
        }
        for (const std::string& row : result.skipped)
            engine::Log::Warning("[REMOTE CONFIG] " + key + ": skipped " + row + "; the shipped row stays");
        // The text itself can be long; the log keeps its start.
        const std::string shown = text.size() > 200 ? text.substr(0, 200) + "..." : text;
        if (Plimber::DebugU::enabled())
            engine::Log::Info("[REMOTE CONFIG] Updating " + key + " with " + std::to_string(result.entries) +
                              " entries: " + shown);
        ++merged;
    }
    // One save after the loop covers all keys, and it runs even when none was merged.
    gameData->Save();
    return merged;
}

void InitCloudStage::ResetForTests() {
    IsCloudInitialized.store(false);
    IsRemoteConfigInitialized.store(false);
    // Both levels are reset together: were the controller still initialised, InitAsync would
    // return without its callback and InitCloud would wait for a flag nobody sets.
    CloudController::ResetForTests();
}

} // namespace Korvane::Cloud
