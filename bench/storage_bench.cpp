/*
 * Times three storage jobs: loading the shipped game database into a table store, saving a small
 * player-like store to a temporary file, and merging a 1000-row text table into tables that
 * already hold half of its rows. Each benchmark prepares its input before its loop, so that work
 * stays out of the measured time. The load and the save go through real files, so file access is
 * part of their figures, while the merge works on text in memory.
 */
#include "engine/storage/CsvTableText.h"
#include "engine/storage/DataTableStore.h"
#include "engine/storage/SqliteDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// POOL_BUILD_ASSETS, else the assets folder of the build this program belongs to.
std::string ShippedGameData() {
    if (const char* a = std::getenv("POOL_BUILD_ASSETS"); a && *a) return std::string(a) + "/data/gamedata.db";
    // The link is resolved first, then two levels are dropped: a program at build/bench/x reads
    // build/assets/data/gamedata.db.
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "assets/data/gamedata.db")
        .string();
}

void BM_LoadShippedGameData(benchmark::State& state) {
    const std::string path = ShippedGameData();
    engine::DataTableStore store;
    // This untimed load doubles as the check that the file can be read, so the loop never times a
    // failing load.
    if (!store.LoadFrom(path)) {
        state.SkipWithError(("no shipped game data at " + path).c_str());
        return;
    }
    for (auto _ : state) {
        store.LoadFrom(path);
        benchmark::DoNotOptimize(store.tables().CellCount());
    }
    state.counters["cells"] = static_cast<double>(store.tables().CellCount());
}
BENCHMARK(BM_LoadShippedGameData)->Unit(benchmark::kMillisecond);

void BM_SavePlayerStore(benchmark::State& state) {
    engine::DataTableStore store;
    // 40 cues of four values, 60 timers, 20 bundle flags and one id make 241 values, mixing bools,
    // both integer widths and a string.
    for (int i = 0; i < 40; ++i) {
        const std::string cue = "cue_" + std::to_string(i);
        store.Add("cues", cue, "Purchased", i < 5);
        store.Add("cues", cue, "Equipped", i == 0);
        store.Add("cues", cue, "Level", int32_t{i % 10});
        store.Add("cues", cue, "Cards", int32_t{i * 3});
    }
    for (int i = 0; i < 60; ++i)
        store.Add("stats", "timers", "button_" + std::to_string(i), int64_t{638000000000000000});
    for (int i = 0; i < 20; ++i)
        store.Add("stats", "bundles", "bundle_" + std::to_string(i), i % 2 == 0);
    store.Add("stats", "guid", "matchGuid", std::string("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // The process id keeps two runs at the same time from saving over each other's file.
    const std::string path = std::filesystem::temp_directory_path() / ("storage_bench_" + std::to_string(getpid()));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SaveTo(path));
    engine::SqliteDatabase::RemoveFiles(path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SavePlayerStore)->Unit(benchmark::kMillisecond);

void BM_Merge1000RowTable(benchmark::State& state) {
    std::string text = "DB_FIELD_NAMES,next_level,tutorial_step,table,shots,points,blocked_holes,points_per_hole,rule,"
                       "ai_level,cue_id,ai_cue,ai_max_level,formation||DB_FIELD_TYPES,BoolType,IntType,IntType,IntType,"
                       "IntType,StringType,StringType,StringType,IntType,StringType,IntType,IntType,StringType";
    for (int i = 1; i <= 1000; ++i)
        text += "||" + std::to_string(i) + ",true,-1," + std::to_string(i % 3) +
                ",12,40,\"1|3\",\"1|2|3|1|2|3\",Standard," + std::to_string(1 + i % 3) +
                ",cue_oak,2,5,\"Ball (0):0,0,0;Ball (1):1.2,0,0.7;Ball (2):1.2,0,-0.7\"";
    engine::TableSet base;
    // Only odd rows exist beforehand, with shots 9 where the text says 12, so 500 imported rows
    // meet an existing entry and 500 are new.
    for (int i = 1; i <= 1000; i += 2)
        base.GetOrAdd("levels").GetOrAdd(std::to_string(i)).Put("shots", int32_t{9});
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs a fresh copy, or later passes would merge into rows the first one added;
        // the pause keeps the copying out of the time.
        engine::TableSet tables = base;
        state.ResumeTiming();
        auto r = engine::CsvTableText::Import(tables, "levels", text);
        benchmark::DoNotOptimize(r.entries);
    }
}
BENCHMARK(BM_Merge1000RowTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
