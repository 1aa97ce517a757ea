#pragma once

#include "engine/storage/DataTableStore.h"

#include <functional>
#include <string>

namespace Korvane::Core {

// What the table wrappers ask of the rest of the game (which sits above them). Start-up binds the
// stores and the update flag to `Consts`; until then there is no update and no store.
struct DataEnvironment {
    std::function<engine::DataTableStore*()> gameDataStore;   // Consts::GameData
    std::function<engine::DataTableStore*()> playerDataStore; // Consts::PlayerData
    std::function<bool()> isInternetAvailable;                // InternetChecker::IsInternetAvailable(true)
    std::function<bool()> justUpdated;                        // Consts::justUpdated

    static DataEnvironment& Get();

    engine::DataTableStore* GameStore() const { return gameDataStore ? gameDataStore() : nullptr; }
    engine::DataTableStore* PlayerStore() const { return playerDataStore ? playerDataStore() : nullptr; }
    // Unbound, InternetChecker answers (offline unless the settings say otherwise).
    bool Online() const;
    bool JustUpdated() const { return justUpdated && justUpdated(); }
};

// The read-only shipped copies of the stores, built from the CSV sources.
class ShippedTables {
public:
    static std::string PathOf(const std::string& filename);
    // Replaces the working copy at `path` with the shipped copy: written beside it and renamed over
    // it, so a crash leaves one or the other. False (logged) when the shipped copy can't be read.
    static bool CopyTo(const std::string& filename, const std::string& path);
};

} // namespace Korvane::Core
