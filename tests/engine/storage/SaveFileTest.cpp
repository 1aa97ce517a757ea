#include "FaultVfs.h"
#include "FileBytes.h"
#include "OtherProcess.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/DataTableStore.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SaveOperation.h"
#include "engine/storage/SqliteDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

using namespace engine;

namespace {

using storagetest::FileBytes;

// A purchase as the game makes one: the gold and the cue in one operation.
bool Buy(SaveFile& save, const std::string& cue, int price) {
    SaveOperation op(&save);
    auto& prefs = save.Preferences();
    prefs.SetInt("gold", prefs.GetInt("gold") - price);
    save.Tables().Add("cues", cue, "Purchased", true);
    save.Tables().Save();
    return op.Commit();
}

struct Snapshot {
    int gold = 0;
    int cues = 0;
};

Snapshot Read(const std::string& path) {
    SaveFile save;
    save.Open(path);
    const DataTable* cues = save.Tables().Table("cues");
    return {save.Preferences().GetInt("gold"), cues ? static_cast<int>(cues->Count()) : 0};
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SqliteDatabase::SetBusyTimeoutMs(100);
        path = dir.File("save.db");
        SaveFile save;
        ASSERT_TRUE(save.Open(path));
        save.Preferences().SetInt("gold", 1000);
    }
    void TearDown() override { SqliteDatabase::SetBusyTimeoutMs(2000); }

    testsupport::TempDir dir;
    std::string path;
};

} // namespace

TEST_F(SaveFileTest, AnOperationLandsWholeOrNotAtAll) {
    {
        SaveFile save;
        ASSERT_TRUE(save.Open(path));
        EXPECT_TRUE(Buy(save, "oak", 300));
        SaveOperation op(&save);
        save.Preferences().SetInt("gold", 0);
        save.Tables().Add("cues", "gold", "Purchased", true);
        save.Tables().Save();
        // Nothing reaches the file before the operation ends.
        const Snapshot mid = Read(path);
        EXPECT_EQ(mid.gold, 700);
        EXPECT_EQ(mid.cues, 1);
        op.Undo();
        EXPECT_EQ(save.Preferences().GetInt("gold"), 700);
        EXPECT_FALSE(save.Tables().EntryExists("cues", "gold"));
    }
    const Snapshot after = Read(path);
    EXPECT_EQ(after.gold, 700);
    EXPECT_EQ(after.cues, 1);
}

// Out of disk space: the operation fails, the file keeps the last committed state, nothing is set
// aside, and the next change with room again writes everything held.
TEST_F(SaveFileTest, AFullDiskKeepsTheLastCommittedStateAndRetriesLater) {
    storagetest::FaultVfs vfs;
    SaveFile save;
    ASSERT_TRUE(save.Open(path));
    ASSERT_TRUE(Buy(save, "oak", 100));
    vfs.SetFreeBytes(0);
    LogCapture log;
    EXPECT_FALSE(Buy(save, "ash", 100));
    EXPECT_EQ(save.fault(), StorageFault::Full);
    EXPECT_TRUE(log.Contains("saving '" + path + "' failed: the file is on a full disk"));
    const Snapshot kept = Read(path);
    EXPECT_EQ(kept.gold, 900);
    EXPECT_EQ(kept.cues, 1);
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt.1"));
    vfs.SetFreeBytes(-1);
    save.Preferences().SetInt("sound", 1);
    const Snapshot retried = Read(path);
    EXPECT_EQ(retried.gold, 800);
    EXPECT_EQ(retried.cues, 2);
}

// A save that can't be read for a passing reason is left as it is and this session writes
// nothing into it, so no progress is replaced by a new player's.
TEST_F(SaveFileTest, ASaveThatCantBeReadNowIsNeverReplaced) {
    struct Case {
        const char* name;
        std::function<bool(const std::function<bool()>&)> run;
    };
    const std::vector<Case> cases = {
        {"locked",
         [&](const std::function<bool()>& open) {
             storagetest::LockHolder lock(path);
             EXPECT_TRUE(lock.locked());
             return open();
         }},
        {"permission",
         [&](const std::function<bool()>& open) {
             chmod(path.c_str(), 0600);
             chmod(dir.path().c_str(), 0777);
             return storagetest::RunWithoutRoot(open);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = FileBytes(path);
        EXPECT_TRUE(c.run([&] {
            SaveFile save;
            const bool opened = save.Open(path);
            Buy(save, "oak", 50);
            return !opened && !save.loaded();
        }));
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt.1"));
        EXPECT_EQ(Read(path).gold, 1000);
    }
}

TEST_F(SaveFileTest, AFolderInTheSavesPlaceIsLeftAlone) {
    const std::string other = dir.File("folder.db");
    std::filesystem::create_directories(other + "/inside");
    SaveFile save;
    LogCapture log;
    EXPECT_FALSE(save.Open(other));
    EXPECT_EQ(save.fault(), StorageFault::NotAFile);
    EXPECT_TRUE(log.Contains("is not a file; it is kept as it is"));
    EXPECT_FALSE(Buy(save, "oak", 1));
    EXPECT_TRUE(std::filesystem::is_directory(other + "/inside"));
}

// The wallet and the cues come from one file, so falling back to the last good copy brings back
// both as they were at one moment: no gold spent on a cue the player no longer has.
TEST_F(SaveFileTest, DamageFallsBackToOneConsistentLastGoodCopy) {
    {
        SaveFile save;
        ASSERT_TRUE(save.Open(path));
        ASSERT_TRUE(Buy(save, "oak", 100));
    }
    {
        SaveFile save;
        ASSERT_TRUE(save.Open(path)); // the good copy now holds the purchase
        ASSERT_TRUE(Buy(save, "ash", 100));
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');
    LogCapture log;
    const Snapshot back = Read(path);
    EXPECT_EQ(back.gold, 900);
    EXPECT_EQ(back.cues, 1);
    EXPECT_TRUE(log.Contains("kept as '" + path + ".corrupt.1'"));
    EXPECT_TRUE(log.Contains("restored '" + path + "' from its last good copy"));
    // A second damage keeps the first damaged copy as it was.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "second";
    Read(path);
    EXPECT_EQ(FileBytes(path + ".corrupt.1"), std::string(8192, '\x5a'));
    EXPECT_EQ(FileBytes(path + ".corrupt.2"), "second");
}

TEST_F(SaveFileTest, AMissingSaveComesBackFromItsLastGoodCopy) {
    {
        SaveFile save;
        ASSERT_TRUE(save.Open(path));
        ASSERT_TRUE(Buy(save, "oak", 100));
    }
    Read(path);
    std::filesystem::remove(path);
    const Snapshot back = Read(path);
    EXPECT_EQ(back.gold, 900);
    EXPECT_EQ(back.cues, 1);
}

// An older build's two files move into the save once and are kept as numbered copies; damaged
// player tables come from their own last good copy.
TEST(SaveFileMigration, OlderFilesMoveInOnceAndAreKept) {
    testsupport::TempDir dir;
    const std::string prefsPath = dir.File("prefs.db");
    const std::string tablesPath = dir.File("playerdata.db");
    {
        PreferenceStore old;
        ASSERT_TRUE(old.Open(prefsPath));
        old.SetInt("gold", 420);
        old.SetString("PDPK", "record");
        DataTableStore tables;
        tables.Add("cues", "oak", "Purchased", true);
        ASSERT_TRUE(tables.SaveTo(tablesPath + ".bak"));
    }
    std::ofstream(tablesPath, std::ios::binary) << "damaged";
    SaveFile save;
    save.SetLegacyFiles({prefsPath, tablesPath});
    ASSERT_TRUE(save.Open(dir.File("save.db")));
    EXPECT_EQ(save.Preferences().GetInt("gold"), 420);
    EXPECT_EQ(save.Preferences().GetString("PDPK"), "record");
    EXPECT_EQ(save.Tables().Get<bool>("cues", "oak", "Purchased"), true);
    EXPECT_FALSE(std::filesystem::exists(prefsPath));
    EXPECT_FALSE(std::filesystem::exists(tablesPath));
    EXPECT_TRUE(std::filesystem::exists(prefsPath + ".old.1"));
    EXPECT_EQ(FileBytes(tablesPath + ".corrupt.1"), "damaged");
    save.Close();
    // A later start reads the save only.
    SaveFile again;
    again.SetLegacyFiles({prefsPath, tablesPath});
    ASSERT_TRUE(again.Open(dir.File("save.db")));
    EXPECT_EQ(again.Preferences().GetInt("gold"), 420);
}

TEST(SaveFileMigration, ALockedOlderFileIsNotMovedYet) {
    SqliteDatabase::SetBusyTimeoutMs(100);
    testsupport::TempDir dir;
    const std::string prefsPath = dir.File("prefs.db");
    {
        PreferenceStore old;
        ASSERT_TRUE(old.Open(prefsPath));
        old.SetInt("gold", 420);
    }
    {
        storagetest::LockHolder lock(prefsPath);
        SaveFile save;
        save.SetLegacyFiles({prefsPath, dir.File("playerdata.db")});
        EXPECT_FALSE(save.Open(dir.File("save.db")));
        save.Preferences().SetInt("gold", 250);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("save.db")));
    SaveFile save;
    save.SetLegacyFiles({prefsPath, dir.File("playerdata.db")});
    ASSERT_TRUE(save.Open(dir.File("save.db")));
    EXPECT_EQ(save.Preferences().GetInt("gold"), 420);
    SqliteDatabase::SetBusyTimeoutMs(2000);
}

// One running game per data folder.
TEST(DataFolderLock, ASecondGameOnTheSameFolderIsTurnedAway) {
    testsupport::TempDir dir;
    storagetest::FolderLockHolder other(dir.path());
    ASSERT_TRUE(other.locked());
    {
        LogCapture log;
        DataFolderLock second;
        EXPECT_FALSE(second.Acquire(dir.path()));
        EXPECT_TRUE(log.Contains("another game is running on the data folder"));
    }
    other.Release();
    DataFolderLock after;
    EXPECT_TRUE(after.Acquire(dir.path())) << "a killed game leaves no lock behind";
}

// Another store can take the save's player-table role (the catalogue's); whichever goes first, the
// other is left sound.
TEST_F(SaveFileTest, AnAdoptedTableStoreIsTheSavesTables) {
    {
        SaveFile save;
        ASSERT_TRUE(save.Open(path));
        auto adopted = std::make_unique<DataTableStore>("playerdata.db");
        save.AdoptTables(*adopted);
        EXPECT_EQ(&save.Tables(), adopted.get());
        EXPECT_EQ(adopted->DataPath(), path);
        EXPECT_TRUE(Buy(save, "oak", 100));
        adopted.reset();
        // The save's own store reads what the adopted one saved.
        EXPECT_TRUE(save.Tables().EntryExists("cues", "oak"));
    }
    auto outliving = std::make_unique<DataTableStore>("playerdata.db");
    {
        SaveFile save;
        ASSERT_TRUE(save.Open(path));
        save.AdoptTables(*outliving);
        EXPECT_TRUE(outliving->EntryExists("cues", "oak"));
    }
    outliving.reset(); // after its save: it reaches nothing
    EXPECT_EQ(Read(path).cues, 1);
}
