#pragma once

#include "EconomyFixture.h"

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveFile.h"

#include <filesystem>
#include <memory>

namespace savetest {

// The player's state in one save in the harness's data folder, bound as the game's start-up binds
// it: the preferences and the player tables of the save, the profile loaded from it.
class SavedGameTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        if (HasFatalFailure()) return;
        Reopen();
    }

    void TearDown() override {
        Close();
        EconomyTest::TearDown();
    }

    // As a new run of the game: everything held is dropped and read again from the save on disk.
    void Reopen() {
        Close();
        save = std::make_unique<engine::SaveFile>();
        save->Open(SavePath());
        engine::SaveFile::Bind(save.get());
        engine::PreferenceStore::Bind(&save->Preferences());
        Korvane::Core::DataEnvironment::BindSave(*save);
        DefineCounters();
        OpenProfile();
    }

    void Close() {
        h.engine().DestroyAll();
        Korvane::Core::PlayerData::DestroyInstance();
        Plimber::Game::GameValues::ClearForTests();
        Plimber::Game::GameAchievements::ClearForTests();
        engine::SaveFile::Bind(nullptr);
        engine::PreferenceStore::Bind(&h.prefs());
        Korvane::Core::DataEnvironment::Get().PlayerData = playerStore.get();
        save.reset();
    }

    // A folder with no save in it, as on the first start.
    void Forget() {
        Close();
        for (const char* suffix : {"", ".bak", "-journal"})
            std::filesystem::remove(SavePath() + suffix);
    }

    std::string SavePath() const { return h.dataDir() + "/save.db"; }
    int Gold() { return profile().GetCurrency(Currency::Gold); }
    // Cues owned beyond the shipped starter.
    int BoughtCues() {
        int n = 0;
        for (const auto& cue : catalogue.Cues)
            if (cue->ID != "cue_starter" && player().HavePurchaseCue(cue->ID)) ++n;
        return n;
    }

    std::unique_ptr<engine::SaveFile> save;
};

} // namespace savetest
