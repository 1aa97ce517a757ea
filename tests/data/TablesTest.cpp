/*
 * Checks the typed table reads and writes and the two wrappers, GameData and PlayerData, that
 * choose between a shipped store and a working copy. Most tests ship a file with one number of
 * shots, put another number in the working copy, build a wrapper and read the cell back, so the
 * value tells which file won. The wrappers and the DataEnvironment are shared by the whole
 * process, which is why the fixture clears them on both sides of each test.
 */
#include "data/DataEnvironment.h"
#include "data/GameData.h"
#include "data/GameData_KEYS.h"
#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace Korvane::Core;
using engine::DataTableStore;

namespace {

// A harness with a shipped-assets folder of its own and the wrappers forgotten around each test.
class TablesTest : public ::testing::Test {
protected:
    // The shipped-assets path is pointed at an empty temporary folder, so a test sees just the
    // files it ships itself. Wrappers left by earlier tests go as well, or they would keep using
    // stores that no longer exist.
    void SetUp() override {
        m_oldAssets = engine::ApplicationInfo::Get().buildAssetsPath;
        engine::ApplicationInfo::Get().buildAssetsPath = m_assets.path();
        std::filesystem::create_directories(m_assets.path() + "/data");
        GameData::DestroyInstance();
        PlayerData::DestroyInstance();
        DataEnvironment::Get() = {};
    }
    void TearDown() override {
        GameData::DestroyInstance();
        PlayerData::DestroyInstance();
        // The hooks set by the tests capture locals by reference and the store pointers lead to
        // locals, so none may outlive the test.
        DataEnvironment::Get() = {};
        engine::ApplicationInfo::Get().buildAssetsPath = m_oldAssets;
    }
    // Writes to the shipped folder. The "inc_power " column has its trailing blank on purpose,
    // matching the key holder's name.
    void Ship(const std::string& file, int32_t shots) {
        DataTableStore s;
        s.Add("levels", "1", "shots", shots);
        s.Add("cue_stats", "common", "inc_power ", 0.25f);
        s.Add("cues", "starter", "Equipped", true);
        ASSERT_TRUE(s.SaveTo(m_assets.path() + "/data/" + file));
    }
    // Writes the working copy, since a store made with a file name saves there.
    void Work(const std::string& file, int32_t shots) {
        DataTableStore s(file);
        s.Add("levels", "1", "shots", shots);
        ASSERT_TRUE(s.Save());
    }
    testsupport::Harness h;
    testsupport::TempDir m_assets;
    std::string m_oldAssets;
};

} // namespace

TEST_F(TablesTest, TypedReadsAndTheirDefaults) {
    DataTableStore s;
    s.Add("cues", "starter", "Level", int32_t{2});
    // Existing entry, missing column, add set: the zero value, not the default; the cell is added.
    EXPECT_EQ(TabulaExtension::Get<int32_t>(&s, "cues", "starter", "Cards", int32_t{7}, true), 0);
    EXPECT_TRUE(s.Find("cues", "starter", "Cards"));
    // Missing entry: the default, nothing added.
    EXPECT_EQ(TabulaExtension::Get<int32_t>(&s, "cues", "other", "Cards", int32_t{7}, true), 7);
    // A read with the add flag fills in a missing column but never creates a missing entry.
    EXPECT_FALSE(s.EntryExists("cues", "other"));
    EXPECT_EQ(TabulaExtension::Get<std::string>(&s, "cues", "other", "x", true), "");
    // A null store is allowed and gives the default.
    EXPECT_EQ(TabulaExtension::Get<int32_t>(nullptr, "cues", "starter", "Level", int32_t{4}, false), 4);
    // The key holder's column names keep their trailing blank.
    s.Add(GameData_KEYS::cue_stats::TableName, "common", GameData_KEYS::cue_stats::collumns::inc_power, 0.5f);
    EXPECT_EQ(TabulaExtension::Get<float>(&s, "cue_stats", "common", "inc_power", -1.0f, false), -1.0f);
    EXPECT_EQ(TabulaExtension::Get<float>(&s, "cue_stats", "common", "inc_power ", -1.0f, false), 0.5f);
}

TEST_F(TablesTest, RoundHalvesToEven) {
    EXPECT_EQ(TabulaExtension::Round(2.5f, 0), 2.0f);
    EXPECT_EQ(TabulaExtension::Round(3.5f, 0), 4.0f);
    // 1.25 is exact in binary and so a true tie: 12.5 tenths go to the even 12, giving 1.2.
    EXPECT_EQ(TabulaExtension::Round(1.25f, 1), 1.2f);
    EXPECT_EQ(TabulaExtension::Round(1.777f, 2), 1.78f);
}

TEST_F(TablesTest, SetDataThatCannotSetStillSavesAndReturnsFalse) {
    DataTableStore s("g.db");
    s.Add("levels", "1", "shots", int32_t{5});
    engine::LogCapture log;
    // Entry "2" doesn't exist yet, so this call takes the adding path and the next one the setting
    // path.
    EXPECT_TRUE(GameData::SetData<int32_t>(&s, "levels", "2", "shots", 6, false));
    EXPECT_TRUE(log.Contains("Adding data"));
    EXPECT_TRUE(GameData::SetData<int32_t>(&s, "levels", "2", "shots", 7, false));
    EXPECT_TRUE(log.Contains("Setting data"));
    // "shots" holds an int: a float can't be set there.
    EXPECT_FALSE(GameData::SetData<float>(&s, "levels", "1", "shots", 1.5f, true));
    // A second store reads the file afresh. The test itself never calls Save, so finding 7 shows
    // that SetData wrote the store out.
    DataTableStore check("g.db");
    ASSERT_TRUE(check.Load());
    EXPECT_EQ(check.Get<int32_t>("levels", "2", "shots"), 7);
}

// The shipped file holds 10 shots and the working copy 3: reading 10 means the copy was rebuilt, 3
// that it was kept.
TEST_F(TablesTest, GameDataResetRules) {
    Ship("g.db", 10);
    struct Case {
        const char* name;
        bool haveWorkingCopy, online, updated;
        int32_t expect;
    };
    for (const Case& c :
         {Case{"no copy", false, false, false, 10}, Case{"offline keeps its copy", true, false, false, 3},
          Case{"online rebuilds", true, true, false, 10}, Case{"after an update rebuilds", true, false, true, 10}}) {
        SCOPED_TRACE(c.name);
        // The case before leaves a working copy behind, which would spoil the case that needs
        // none. A missing file is no error here.
        std::filesystem::remove(DataTableStore::WorkingCopyPath("g.db"));
        if (c.haveWorkingCopy) Work("g.db", 3);
        DataTableStore store("g.db");
        // The hooks are set before the wrapper is built, because its constructor is where the
        // reset is decided.
        DataEnvironment::Get().isInternetAvailable = [&] { return c.online; };
        DataEnvironment::Get().justUpdated = [&] { return c.updated; };
        GameData data(&store);
        EXPECT_EQ(data.DataPath(), DataTableStore::WorkingCopyPath("g.db"));
        // Construction only resets; the load routine reads the copy either way.
        ASSERT_TRUE(store.Load());
        EXPECT_EQ(store.Get<int32_t>("levels", "1", "shots"), c.expect);
    }
}

TEST_F(TablesTest, FailedShippedReadKeepsAndLoadsTheOldCopy) {
    Work("missing.db", 3);
    DataEnvironment::Get().isInternetAvailable = [] { return true; };
    engine::LogCapture log;
    DataTableStore store("missing.db");
    GameData data(&store);
    EXPECT_TRUE(log.Contains("can't read"));
    // No "missing.db" was shipped, so the rebuild fails even though the game is online. The 3 is
    // there without a call to Load, so the constructor read the old copy itself.
    EXPECT_EQ(store.Get<int32_t>("levels", "1", "shots"), 3);

    DataTableStore none("none.db");
    GameData empty(&none);
    // With neither file to read, the store stays empty and lookups fall back to the caller's
    // default.
    EXPECT_EQ(TabulaExtension::Get<int32_t>(&none, "levels", "1", "shots", int32_t{-1}, false), -1);
}

TEST_F(TablesTest, PlayerCopyIsNeverResetOnceItExists) {
    Ship("p.db", 10);
    // Online and just updated are the two states that make GameData rebuild its copy; the player's
    // copy must survive both.
    DataEnvironment::Get().isInternetAvailable = [] { return true; };
    DataEnvironment::Get().justUpdated = [] { return true; };
    {
        DataTableStore fresh("p.db");
        engine::LogCapture log;
        PlayerData first(&fresh, nullptr);
        EXPECT_TRUE(log.Contains("Already have save ? False"));
        // The value comes from the shipped row whose Equipped cell is true.
        EXPECT_EQ(first.EquippedCue, "starter");
        // 42 stands for the player's progress; a reset on the second start would bring back the
        // shipped 10.
        fresh.Set("levels", "1", "shots", int32_t{42});
        ASSERT_TRUE(fresh.Save());
    }
    DataTableStore again("p.db");
    PlayerData second(&again, nullptr);
    EXPECT_EQ(again.Get<int32_t>("levels", "1", "shots"), 42);
}

TEST_F(TablesTest, PlayerWrapperWithoutAnyStoreLogsAndLoadStops) {
    engine::LogCapture log;
    bool called = false;
    // With both stores null the routine has to end by itself and leave the callback uncalled, so
    // the boot can't take it for a finished load.
    auto handle = h.engine().StartRoutine(PlayerData::Load(nullptr, nullptr, [&] { called = true; }));
    h.StepFrames(3);
    EXPECT_TRUE(handle.IsFinished());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("All datas are null, stoping creation"));
    EXPECT_TRUE(log.Contains("Init Fail"));
}

TEST_F(TablesTest, LoadRoutinesCallOnLoadOnce) {
    Ship("g.db", 10);
    Ship("p.db", 11);
    DataTableStore game("g.db"), player("p.db");
    // This Load takes no store argument and finds its store through the environment, unlike the
    // player's, which is handed both stores.
    DataEnvironment::Get().GameData = &game;
    int gameLoads = 0, playerLoads = 0;
    auto a = h.engine().StartRoutine(GameData::Load([&] { ++gameLoads; }));
    auto b = h.engine().StartRoutine(PlayerData::Load(&player, &game, [&] { ++playerLoads; }));
    // The sleep gives the loads real time between frames, and the limit of 2000 rounds makes a
    // stuck load fail the checks below instead of hanging the run.
    for (int i = 0; i < 2000 && (a.IsRunning() || b.IsRunning()); ++i) {
        h.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(playerLoads, 1);
    EXPECT_EQ(GameData::GetData<int32_t>("levels", "1", "shots", false), 10);
    // The shipped values differ, 10 and 11, so a wrapper reading the other's store would show.
    EXPECT_EQ(PlayerData::GetData<int32_t>("levels", "1", "shots", false), 11);
    game.loaded.Fire(); // a later load event reaches no stale handler
    EXPECT_EQ(gameLoads, 1);
    EXPECT_TRUE(GameData::Save());
}

TEST_F(TablesTest, CorruptPlayerCopyIsKeptAsideAndPlayGoesOn) {
    Ship("p.db", 10);
    // The stream is a temporary in its own block, so the text is on disk before the store opens
    // the file.
    const std::string path = DataTableStore::WorkingCopyPath("p.db");
    { std::ofstream(path) << "this is not a table store"; }
    engine::LogCapture log;
    DataTableStore store("p.db");
    PlayerData data(&store, nullptr);
    EXPECT_TRUE(log.Contains("kept as '" + path + ".corrupt.1'"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt.1"));
    // The shipped 10 shows that a fresh copy took the place of the unreadable one.
    EXPECT_EQ(store.Get<int32_t>("levels", "1", "shots"), 10);
}
