#include "FaultVfs.h"
#include "FileBytes.h"
#include "OtherProcess.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/DataTableStore.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/TableFile.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

using namespace engine;

namespace {

using storagetest::FileBytes;

void Spoil(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void Cues(DataTableStore& s, int count, int32_t mark) {
    s.Clear();
    for (int i = 0; i < count; ++i)
        s.Add("cues", "cue" + std::to_string(i), "Cards", int32_t{mark});
}

// Files beside `path` whose names start with its name and `tag`.
int CountBeside(const std::string& path, const std::string& tag) {
    const std::filesystem::path p(path);
    const std::string prefix = p.filename().string() + tag;
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

// A saved store, loaded once so that it has a last good copy.
void SaveAndLoad(int count, int32_t mark) {
    {
        DataTableStore a("player.db");
        Cues(a, count, mark);
        ASSERT_TRUE(a.Save());
    }
    DataTableStore b("player.db");
    ASSERT_TRUE(b.Load());
}

// Gives an extra index a definition that doesn't match its rows: the quick check passes, the
// full check does not.
void SpoilAnIndex(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE INDEX spoiled ON store_cells(value);"
                           "PRAGMA writable_schema=ON;"
                           "UPDATE sqlite_master SET sql='CREATE INDEX spoiled ON store_cells(col)' "
                           "WHERE name='spoiled';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

std::string Pragma(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

} // namespace

// A disk that fills up while the player plays: the saves fail, and the file keeps the last saved
// tables (nothing is set aside as damaged), so the next start has them.
TEST(StoreFaults, AFullDiskKeepsTheLastSavedTablesOnDisk) {
    testsupport::Harness h;
    storagetest::FaultVfs vfs;
    SaveAndLoad(300, 1);
    DataTableStore b("player.db");
    ASSERT_TRUE(b.Load());
    const std::string path = b.DataPath();
    vfs.SetFreeBytes(40 * 1024);
    Cues(b, 3000, 2);
    EXPECT_FALSE(b.Save());
    EXPECT_FALSE(b.Save());
    vfs.SetFreeBytes(-1);

    EXPECT_EQ(CountBeside(path, ".corrupt"), 0) << "a full disk is no damage";
    TableSet onDisk;
    std::string error;
    ASSERT_TRUE(TableFile::Read(path, onDisk, error)) << error;
    ASSERT_NE(onDisk.Find("cues"), nullptr);
    EXPECT_EQ(onDisk.Find("cues")->Count(), 300u);
    DataTableStore next("player.db");
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.Get<int32_t>("cues", "cue299", "Cards"), 1);
    // With room again the save goes through.
    EXPECT_TRUE(b.Save());
}

// A store another process holds locked, one the game may not read, or a folder where the file
// should be: none of them is damage. The file stays as it is and keeps what it held.
TEST(StoreFaults, LocksPermissionsAndFoldersAreNoDamage) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& path, const std::function<bool()>& open)> run;
    };
    const std::vector<Case> cases = {
        {"locked by another process",
         [](const std::string& path, const std::function<bool()>& open) {
             storagetest::LockHolder lock(path);
             EXPECT_TRUE(lock.locked());
             return open();
         }},
        {"not readable by the game",
         [](const std::string& path, const std::function<bool()>& open) {
             chmod(path.c_str(), 0600);
             chmod(std::filesystem::path(path).parent_path().c_str(), 0777);
             return storagetest::RunWithoutRoot(open);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteDatabase::SetBusyTimeoutMs(100);
        testsupport::TempDir dir;
        const std::string prefsPath = dir.File("prefs.db");
        {
            PreferenceStore s;
            ASSERT_TRUE(s.Open(prefsPath));
            s.SetInt("gold", 900);
        }
        const std::string before = FileBytes(prefsPath);
        c.run(prefsPath, [&] {
            PreferenceStore s;
            s.Open(prefsPath);
            // A write of this session must not replace the stored wallet with a fresh one.
            s.SetInt("level", 1);
            return true;
        });
        EXPECT_EQ(FileBytes(prefsPath), before);
        EXPECT_EQ(CountBeside(prefsPath, ".corrupt"), 0);
        PreferenceStore again;
        ASSERT_TRUE(again.Open(prefsPath));
        EXPECT_EQ(again.GetInt("gold"), 900);
        EXPECT_FALSE(again.HasKey("level"));

        const std::string tablesPath = dir.File("tables.db");
        {
            DataTableStore a;
            Cues(a, 5, 7);
            ASSERT_TRUE(a.SaveTo(tablesPath));
        }
        const std::string tablesBefore = FileBytes(tablesPath);
        const std::string old = ApplicationInfo::Get().dataPath;
        ApplicationInfo::Get().dataPath = dir.path();
        c.run(tablesPath, [&] {
            DataTableStore s("tables.db");
            const bool loaded = s.Load();
            Cues(s, 1, 0);
            s.Save();
            return !loaded;
        });
        ApplicationInfo::Get().dataPath = old;
        EXPECT_EQ(FileBytes(tablesPath), tablesBefore);
        EXPECT_EQ(CountBeside(tablesPath, ".corrupt"), 0);
        SqliteDatabase::SetBusyTimeoutMs(2000);
    }
}

TEST(StoreFaults, AFolderInTheFilesPlaceIsLeftAlone) {
    testsupport::Harness h;
    std::filesystem::create_directories(h.dataDir() + "/prefs2.db/inside");
    std::filesystem::create_directories(h.dataDir() + "/tables.db/inside");
    PreferenceStore p;
    p.Open(h.dataDir() + "/prefs2.db");
    p.SetInt("a", 1);
    DataTableStore t("tables.db");
    EXPECT_FALSE(t.Load());
    t.Add("x", "y", "z", int32_t{1});
    EXPECT_FALSE(t.Save());
    EXPECT_TRUE(std::filesystem::is_directory(h.dataDir() + "/prefs2.db/inside"));
    EXPECT_TRUE(std::filesystem::is_directory(h.dataDir() + "/tables.db/inside"));
    EXPECT_EQ(CountBeside(h.dataDir() + "/prefs2.db", ".corrupt"), 0);
    EXPECT_EQ(CountBeside(h.dataDir() + "/tables.db", ".corrupt"), 0);
}

// Damaged preferences come back from their last good copy instead of starting a new player.
TEST(StoreFaults, DamagedPreferencesComeBackFromTheLastGoodCopy) {
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("gold", 900);
    }
    {
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path)); // a sound load keeps a last good copy
    }
    Spoil(path, std::string(4096, 'x'));
    PreferenceStore s;
    s.Open(path);
    EXPECT_EQ(s.GetInt("gold"), 900);
    EXPECT_EQ(FileBytes(path + ".corrupt.1"), std::string(4096, 'x'));
}

// Every damaged copy is kept under its own number; beyond the newest ten the oldest go, logged.
TEST(StoreFaults, EachDamagedCopyIsKeptUnderAFreshNumber) {
    testsupport::Harness h;
    const std::string path = h.dataDir() + "/player.db";
    for (int round = 1; round <= 12; ++round) {
        DataTableStore a("player.db");
        Cues(a, 3, round);
        ASSERT_TRUE(a.Save());
        Spoil(path, "damage " + std::to_string(round));
        LogCapture log;
        DataTableStore b("player.db");
        b.Load();
        if (round == 11) {
            EXPECT_TRUE(log.Contains("dropped the old copy '" + path + ".corrupt.1'"));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt.1"));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt.2"));
    EXPECT_EQ(FileBytes(path + ".corrupt.3"), "damage 3");
    EXPECT_EQ(FileBytes(path + ".corrupt.12"), "damage 12");
    EXPECT_EQ(CountBeside(path, ".corrupt."), 10);
}

// Damage the quick check misses (an index out of step with its rows) is damage all the same: the
// file is set aside and never becomes the last good copy.
TEST(StoreFaults, DamageOnlyTheFullCheckFindsIsNotLoaded) {
    testsupport::Harness h;
    SaveAndLoad(50, 4);
    const std::string path = h.dataDir() + "/player.db";
    const std::string goodCopy = FileBytes(path + ".bak");
    SpoilAnIndex(path);
    ASSERT_EQ(Pragma(path, "PRAGMA quick_check;"), "ok");
    ASSERT_NE(Pragma(path, "PRAGMA integrity_check;"), "ok");
    DataTableStore c("player.db");
    EXPECT_TRUE(c.Load());
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt.1"));
    EXPECT_EQ(FileBytes(path + ".bak"), goodCopy);
    EXPECT_EQ(c.Get<int32_t>("cues", "cue49", "Cards"), 4);
}
