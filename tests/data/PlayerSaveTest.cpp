#include "SavedGame.h"

#include "../engine/storage/FileBytes.h"
#include "../engine/storage/OtherProcess.h"

#include "data/CatalogueLoader.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/storage/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace economytest;
using savetest::SavedGameTest;

namespace {

class PlayerSave : public SavedGameTest {};

void Spoil(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'z');
}

} // namespace

// A purchase is one operation on the save: the gold, the cue and the equip land together.
TEST_F(PlayerSave, APurchaseIsSavedWholeAndSurvivesARestart) {
    ASSERT_TRUE(save->loaded());
    ASSERT_TRUE(player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, true));
    Reopen();
    EXPECT_EQ(Gold(), 240);
    EXPECT_TRUE(player().HavePurchaseCue("cue_oak"));
    EXPECT_EQ(player().EquippedCue, "cue_oak");
}

// Falling back to the last good copy brings the gold and the cues back from the same moment.
TEST_F(PlayerSave, TheLastGoodCopyNeverUndoesACueWhoseGoldStaysSpent) {
    ASSERT_TRUE(player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false));
    Reopen(); // a sound load: the last good copy holds the first purchase
    ASSERT_TRUE(player().PurchaseCue("cue_birch", 10, Currency::Gold, 1, false));
    Close();
    Spoil(SavePath());
    Reopen();
    EXPECT_EQ(BoughtCues(), 1);
    EXPECT_EQ(Gold(), 240);
}

// A save another process holds past the wait: the session plays on, and the stored wallet and
// level are there again at the next start.
TEST_F(PlayerSave, ALockedSaveKeepsTheWalletAndLevel) {
    profile().AddCurrency(Currency::Gold, 650, true, false, "", false);
    profile().level(7);
    ASSERT_TRUE(profile().SaveData());
    Close();
    engine::SqliteDatabase::SetBusyTimeoutMs(100);
    {
        storagetest::LockHolder lock(SavePath());
        ASSERT_TRUE(lock.locked());
        engine::LogCapture log;
        Reopen();
        EXPECT_FALSE(save->loaded());
        EXPECT_TRUE(log.Contains("is locked by another process; it is kept as it is"));
        // What this session does is not written over the stored progress.
        profile().SaveData();
        player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false);
        Close();
    }
    engine::SqliteDatabase::SetBusyTimeoutMs(2000);
    Reopen();
    EXPECT_EQ(Gold(), 900);
    EXPECT_EQ(profile().level(), 7);
    EXPECT_EQ(BoughtCues(), 0);
}

// A reset is one operation: the preferences and the player tables go back together.
TEST_F(PlayerSave, AResetTakesTheProfileAndTheCuesBackTogether) {
    ASSERT_TRUE(player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false));
    profile().ResetData();
    Reopen();
    EXPECT_EQ(Gold(), 250);
    EXPECT_EQ(BoughtCues(), 0);
    EXPECT_EQ(player().EquippedCue, "cue_starter");
}

// An older build's two files become the save once, at the next start.
TEST_F(PlayerSave, AnOlderBuildsFilesMoveIntoTheSave) {
    ASSERT_TRUE(player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false));
    Close();
    const std::string dir = h.dataDir();
    std::filesystem::rename(SavePath(), dir + "/older.db");
    std::filesystem::remove(SavePath() + ".bak");
    {
        // The older layout: the same preferences in their own file, the player tables in theirs.
        engine::SaveFile older;
        ASSERT_TRUE(older.Open(dir + "/older.db"));
        engine::PreferenceStore prefs;
        ASSERT_TRUE(prefs.Open(dir + "/prefs.db"));
        prefs.SetString(Pocketry::Old::ProfileData::PREF_KEY,
                        older.Preferences().GetString(Pocketry::Old::ProfileData::PREF_KEY));
        ASSERT_TRUE(older.Tables().SaveTo(dir + "/playerdata.db"));
    }
    save = std::make_unique<engine::SaveFile>();
    save->SetLegacyFiles({dir + "/prefs.db", dir + "/playerdata.db"});
    ASSERT_TRUE(save->Open(SavePath()));
    engine::SaveFile::Bind(save.get());
    engine::PreferenceStore::Bind(&save->Preferences());
    Korvane::Core::DataEnvironment::BindSave(*save);
    DefineCounters();
    OpenProfile();
    EXPECT_EQ(Gold(), 240);
    EXPECT_TRUE(player().HavePurchaseCue("cue_oak"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.db.old.1"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/playerdata.db.old.1"));
}

// Player tables of their own file: a missing working copy comes back from its last good copy, not
// from the shipped rows, and that copy is not overwritten.
TEST_F(EconomyTest, AMissingPlayerFileComesBackFromItsLastGoodCopy) {
    ASSERT_TRUE(player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false));
    Restart(); // a sound load keeps the last good copy
    const std::string path = playerStore->DataPath();
    std::filesystem::remove(path);
    Restart();
    EXPECT_TRUE(player().HavePurchaseCue("cue_oak"));
    engine::DataTableStore backup;
    ASSERT_TRUE(backup.LoadFrom(path + ".bak"));
    EXPECT_EQ(backup.Get<bool>("cues", "cue_oak", "Purchased"), true);
}

// Game data that can't be read plays on from the shipped copy in the same session: damaged with no
// good copy left, or locked by another process (then the file itself is left as it is).
TEST_F(EconomyTest, UnreadableGameDataFallsBackToTheShippedCopyAtOnce) {
    ASSERT_TRUE(gameStore.SaveTo(m_buildAssets.path() + "/data/gamedata.db"));
    auto& env = Korvane::Core::DataEnvironment::Get();
    env.isInternetAvailable = [] { return false; };
    engine::SqliteDatabase::SetBusyTimeoutMs(100);
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "damaged");
        engine::DataTableStore store("gamedata.db");
        std::filesystem::remove(store.DataPath() + ".bak");
        if (locked) {
            engine::DataTableStore old;
            old.Add("cues", "only", "rarity", std::string("common"));
            ASSERT_TRUE(old.SaveTo(store.DataPath()));
        } else {
            Spoil(store.DataPath());
        }
        const std::string before = storagetest::FileBytes(store.DataPath());
        std::unique_ptr<storagetest::LockHolder> lock;
        if (locked) lock = std::make_unique<storagetest::LockHolder>(store.DataPath());
        Korvane::Core::GameData wrapper(&store);
        ASSERT_TRUE(store.Load());
        ASSERT_NE(store.Table("cues"), nullptr);
        ASSERT_NE(store.Table("levels"), nullptr);
        EXPECT_EQ(store.Table("cues")->Count(), gameStore.Table("cues")->Count());
        EXPECT_GT(store.Table("levels")->Count(), 0u);
        lock.reset();
        if (locked) {
            EXPECT_EQ(storagetest::FileBytes(store.DataPath()), before);
        }
    }
    engine::SqliteDatabase::SetBusyTimeoutMs(2000);
    env.isInternetAvailable = nullptr;
}

// The catalogue read with the save bound keeps its player tables in the save, whoever binds them.
TEST_F(PlayerSave, TheCataloguesPlayerTablesAreTheSaves) {
    ASSERT_TRUE(player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false));
    GameDataBase asset = CatalogueLoader::LoadText("{}", "");
    EXPECT_EQ(asset.PlayerData(), &save->Tables());
    EXPECT_EQ(asset.PlayerData()->Get<bool>("cues", "cue_oak", "Purchased"), true);
    EXPECT_EQ(asset.PlayerData()->DataPath(), SavePath());
}
