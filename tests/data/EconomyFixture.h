/*
 * Gives each economy test a new player on the shipped tables and takes it all down again
 * afterwards. SetUp fills the stores, binds them, defines the counters and builds the catalogue
 * before it opens the profile, which works on top of these. The stores and the catalogue belong to
 * the fixture, while DataEnvironment and Consts hold plain pointers to them, so TearDown has to
 * clear those globals. Restart repeats the later steps on the saved player file and keeps the game
 * store and the catalogue.
 */
#pragma once

#include "boot/Consts.h"
#include "data/Chalk.h"
#include "data/DataEnvironment.h"
#include "data/GameData.h"
#include "data/GameDataBase.h"
#include "data/MagicGlove.h"
#include "data/PlayerData.h"
#include "data/Profile.h"
#include "data/ProfileData.h"
#include "engine/core/Application.h"
#include "engine/storage/DataTableStore.h"
#include "foundation/framework/GameAchievements.h"
#include "foundation/framework/GameValues.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace economytest {

// The configured folder counts only if it has a "data" folder inside. Otherwise the path is worked
// out from this header's own place in the source tree: two folders up from tests/data, then
// "assets".
inline std::string AssetsDir() {
    const std::string& set = engine::ApplicationInfo::Get().assetsPath;
    if (!set.empty() && std::filesystem::exists(set + "/data")) return set;
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets").lexically_normal().string();
}

// Every shipped CSV of one folder ("gamedata" or "playerdata") imported into a store.
inline void ImportShipped(engine::DataTableStore& store, const std::string& folder) {
    engine::CsvImportOptions options;
    options.lineBreaksSeparateRows = true;
    for (const auto& file : std::filesystem::directory_iterator(AssetsDir() + "/data/" + folder)) {
        if (file.path().extension() != ".csv") continue;
        std::ifstream in(file.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The file name without its extension becomes the table name, so cues.csv fills "cues".
        const auto result = store.ImportCsv(file.path().stem().string(), text.str(), options);
        // ASSERT_TRUE returns from the function it stands in, which is why this one has to return
        // void.
        ASSERT_TRUE(result.ok) << file.path() << ": " << result.error;
    }
}

inline constexpr const char* kPlayerFile = "playerdata.db";

// A new player on the shipped tables: the game store, the player store saved as its working copy,
// the counters the profile reads, a catalogue of the shipped chalks, boosters and cues, and a
// loaded profile.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same key on each call, so the profile that Restart opens gets the key the earlier
        // one was saved with.
        Pocketry::Old::ProfileData::keySource = [] { return std::string("0123456789abcdef"); };
        ImportShipped(gameStore, "gamedata");
        // The shipped player copy a profile reset goes back to.
        m_oldBuildAssets = engine::ApplicationInfo::Get().buildAssetsPath;
        // This setting is shared by the whole process; the old value is kept and put back in
        // TearDown.
        engine::ApplicationInfo::Get().buildAssetsPath = m_buildAssets.path();
        {
            engine::DataTableStore shipped;
            ImportShipped(shipped, "playerdata");
            ASSERT_TRUE(shipped.SaveTo(m_buildAssets.path() + "/data/" + kPlayerFile));
        }
        auto player = std::make_unique<engine::DataTableStore>(kPlayerFile);
        ImportShipped(*player, "playerdata");
        // Saved at once, so there is a file for Restart to read even if the test itself never
        // saves.
        ASSERT_TRUE(player->Save());
        playerStore = std::move(player);
        Bind();
        DefineCounters();
        BuildCatalogue();
        OpenProfile();
    }

    void TearDown() override {
        // A save may still be running, and the store must not go away under it.
        if (playerStore) playerStore->WaitForSaves();
        h.engine().DestroyAll();
        EXPECT_EQ(Profile::current(), nullptr);
        Korvane::Core::PlayerData::DestroyInstance();
        Korvane::Core::GameData::DestroyInstance();
        // The environment points at gameStore and playerStore, which are destroyed with the
        // fixture right after this.
        Korvane::Core::DataEnvironment::Get() = {};
        Consts::gameDB = nullptr;
        Plimber::Game::GameValues::ClearForTests();
        Plimber::Game::GameAchievements::ClearForTests();
        Pocketry::Old::ProfileData::keySource = nullptr;
        engine::ApplicationInfo::Get().buildAssetsPath = m_oldBuildAssets;
    }

    void Bind() {
        auto& env = Korvane::Core::DataEnvironment::Get();
        env.GameData = &gameStore;
        env.PlayerData = playerStore.get();
    }

    static void DefineCounters() {
        // A counter that exists is left alone, so calling this twice does no harm.
        for (const char* id : {"c_tw", "c_mv", "c_mp", "c_omv", "c_omp", "c_ws", "c_pb", "c_cp"})
            if (!Plimber::Game::GameValues::ContainsCounter(id)) Plimber::Game::GameValues::DefineCounter(id, 0, 1);
    }

    void BuildCatalogue() {
        catalogue = GameDataBase();
        // The chalks differ only in name, id and impulse; the other figures are the same for all
        // four.
        auto chalk = [&](const char* name, const char* id, float impulse) {
            auto c = std::make_shared<Chalk>(name, Costs(), 99, "", "", 1.0f, 1.0f, impulse, 1.0f);
            c->id = id;
            catalogue.chalks.push_back(c);
        };
        chalk("CHALK-DEFAULT", "chalk_default", 1.0f);
        chalk("CHALK-BLUE", "chalk", 1.05f);
        chalk("CHALK-PRO", "chalk_pro", 1.1f);
        chalk("CHALK-MASTER", "chalk_master", 1.2f);
        auto booster = [&](std::shared_ptr<Booster> b, const char* id) {
            b->id = id;
            catalogue.boosters.push_back(b);
        };
        booster(std::make_shared<Booster>("POWERUP-GHOST", Costs(), 99, "", ""), "ghost_shot");
        booster(std::make_shared<MagicGlove>("POWERUP-GLOVE", Costs(), 99, "", ""), "glove");
        booster(std::make_shared<Booster>("POWERUP-UNDO", Costs(), 99, "", ""), "undo");
        const auto* cues = gameStore.Table("cues");
        // Without a "cues" table the loop doesn't run and the catalogue simply has no cues. The
        // index passed on starts at 1.
        for (size_t i = 0; cues && i < cues->Count(); ++i)
            catalogue.Cues.push_back(
                std::make_shared<CueData>(&gameStore, cues->KeyAt(i), static_cast<int32_t>(i + 1)));
        // Init looks up an item's row by its id, so it has to wait until the ids are set above.
        for (Item* item : catalogue.Itens())
            item->Init();
        Consts::gameDB = &catalogue;
    }

    void OpenProfile() {
        // Called for its effect alone: the player object has to exist before the profile is
        // initialised.
        Korvane::Core::PlayerData::Instance();
        Profile::instance().Init();
    }

    // As after a restart: the profile, the wrappers and the player store are dropped and read again
    // from what was saved.
    void Restart() {
        // References to the profile, the player or the player store taken before this call are
        // dead after it, so tests fetch them again through the accessors.
        playerStore->WaitForSaves();
        h.engine().DestroyAll();
        ASSERT_EQ(Profile::current(), nullptr);
        Korvane::Core::PlayerData::DestroyInstance();
        // Without this DefineCounters would find the old counters and keep their values.
        Plimber::Game::GameValues::ClearForTests();
        Plimber::Game::GameAchievements::ClearForTests();
        playerStore = std::make_unique<engine::DataTableStore>(kPlayerFile);
        Bind();
        DefineCounters();
        OpenProfile();
    }

    Profile& profile() { return Profile::instance(); }
    Korvane::Core::PlayerData& player() { return Korvane::Core::PlayerData::Instance(); }
    // The id must be in the catalogue, since the result is dereferenced unchecked. The reference
    // is to the shared object, so it shows later changes.
    CueData& Cue(const std::string& id) { return *catalogue.FindCue(id); }
    Item& ItemById(const std::string& id) {
        for (Item* i : catalogue.Itens())
            if (i->id == id) return *i;
        // An unknown id ends the test with the id in the message.
        throw std::runtime_error("no item " + id);
    }

    // Members are destroyed in reverse order, so the catalogue goes before the stores its cues
    // point to, and the harness goes last.
    testsupport::Harness h;
    testsupport::TempDir m_buildAssets;
    std::string m_oldBuildAssets;
    engine::DataTableStore gameStore;
    std::unique_ptr<engine::DataTableStore> playerStore;
    GameDataBase catalogue;
};

} // namespace economytest
