#pragma once

#include "engine/core/Routine.h"
#include "engine/storage/DataTableStore.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Cloud {

// The remote-configuration stage of start-up: start the service, fetch the remote values, then merge
// each non-empty one (a table text) into the game-data table of its name and save the store.
// The start-up scene runs `InitCloud`; the flags let a later run finish only what is missing.
class InitCloudStage {
public:
    static std::atomic<bool> IsCloudInitialized;
    static std::atomic<bool> IsRemoteConfigInitialized;
    // The remote keys in merge order, each with an empty default.
    static const std::vector<std::pair<std::string, std::string>>& RemoteConfigDefault();

    static constexpr long kMinimumFetchIntervalMs = 3600000;

    static engine::Routine InitCloud(engine::DataTableStore* gamedata, std::function<void()> callback);
    // Returns the number of keys merged; a key whose text is malformed or breaks a value rule is left
    // out whole, with a log line, and the others still merge. Saves the store whenever it runs.
    static int UpdateFromRemoteConfig(engine::DataTableStore* gameData);

    static void ResetForTests();
};

} // namespace Korvane::Cloud
