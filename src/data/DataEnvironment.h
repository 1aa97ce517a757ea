#pragma once

#include "data/CueStats.h"
#include "engine/storage/DataTableStore.h"
#include "engine/storage/SaveFile.h"

#include <functional>
#include <string>

namespace Korvane::Core {

// The two table stores of the run and the cue-stat bounds, and what the table wrappers ask of the
// game above them. Start-up puts the catalogue's stores here and binds the flags; until then there
// is no store and no update.
struct DataEnvironment {
    engine::DataTableStore* GameData = nullptr;
    engine::DataTableStore* PlayerData = nullptr;
    // Cue stats of "legendary" at its highest level and of "common" at level 0; set with the catalogue.
    CueStats::Stats MaxStats;
    CueStats::Stats MinStats;
    std::function<bool()> isInternetAvailable; // InternetChecker::IsInternetAvailable(true)
    std::function<bool()> justUpdated;         // Consts::justUpdated

    static DataEnvironment& Get();
    // The player tables of the run are the ones kept in the player's single save (start-up binds it
    // before the catalogue, which then keeps it).
    static void BindSave(engine::SaveFile& save);

    engine::DataTableStore* GameStore() const { return GameData; }
    engine::DataTableStore* PlayerStore() const { return PlayerData; }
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
