/*
 * Compares the CSV sources with the table stores made from them by the build, then reads one typed
 * cell through the key holder's names. It works on the real asset folders and skips when they
 * can't be found.
 */
#include "data/GameData_KEYS.h"
#include "engine/storage/DataTableStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using engine::DataTableStore;

namespace {
// The environment ctest sets, else the layout of this checkout and build.
std::string Env(const char* name, const std::filesystem::path& fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty text counts as unset.
    if (v && *v) return v;
    std::error_code ec;
    // The error_code overload returns false instead of throwing, and the empty result tells the
    // caller there is no folder.
    return std::filesystem::exists(fallback, ec) ? fallback.string() : std::string();
}
} // namespace

// Every CSV source became a table of the shipped copy: a source that fails the import shows here.
TEST(ShippedTables, EverySourceIsInTheShippedCopy) {
    const auto exe = std::filesystem::canonical("/proc/self/exe");
    const std::string assets = Env("POOL_ASSETS", std::filesystem::current_path() / "assets");
    // Three steps up from the binary: /b/x/y/test leads to /b/assets.
    const std::string built = Env("POOL_BUILD_ASSETS", exe.parent_path().parent_path().parent_path() / "assets");
    if (assets.empty() || built.empty()) GTEST_SKIP() << "no assets folder found";
    for (const char* store : {"gamedata", "playerdata"}) {
        SCOPED_TRACE(store);
        DataTableStore shipped;
        ASSERT_TRUE(shipped.LoadFrom(built + "/data/" + store + ".db"));
        for (const auto& f : std::filesystem::directory_iterator(assets + "/data/" + store)) {
            if (f.path().extension() != ".csv") continue;
            // The table is named after the file without its extension, so cues.csv needs a table
            // "cues".
            EXPECT_TRUE(shipped.TableExists(f.path().stem().string())) << f.path();
        }
    }
    DataTableStore game;
    ASSERT_TRUE(game.LoadFrom(built + "/data/gamedata.db"));
    using K = Korvane::Core::GameData_KEYS::cue_stats;
    if (game.EntryExists(K::TableName, K::entries::common)) {
        EXPECT_TRUE(game.Get<float>(K::TableName, K::entries::common, K::collumns::inc_power).has_value());
    }
}
