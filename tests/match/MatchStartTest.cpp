/*
 * Checks what a starting match sets up: its music by career level, the cloth colour from the
 * catalogue, a preloaded interstitial and the synced clock. Apart from the key calculation, the
 * tests build a MatchTable and read the result from the referee, the cue controller, the gui or
 * the service concerned. Catalogue and SoundFolder change process-wide state for their lifetime,
 * so they are declared before the table and outlive it. The clock tests step in real time, one of
 * them against a loopback TLS server.
 */
#include "MatchTable.h"

#include "../foundation/framework/TlsLoopbackServer.h"
#include "boot/Consts.h"
#include "data/CatalogueLoader.h"
#include "data/DataEnvironment.h"
#include "data/GameDataBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/Material.h"
#include "foundation/framework/DateTimeServerU.h"
#include "foundation/framework/TimeU.h"
#include "match/MatchTracking.h"
#include "scenes/InitScene.h"
#include "services/AdsManager.h"
#include "services/LocalAdNetwork.h"
#include "support/SilentWav.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace matchtest;

namespace {

// The shipped catalogue, as start-up completes it, held while a match runs.
struct Catalogue {
    Catalogue() {
        shipped.LoadFrom(Korvane::Core::ShippedTables::PathOf("gamedata.db"));
        // Set before the catalogue is loaded and initialised, because that step completes it from
        // these tables.
        Korvane::Core::DataEnvironment::Get().GameData = &shipped;
        db = CatalogueLoader::LoadFile(engine::ApplicationInfo::Get().assetsPath + "/" + GameDataBase::ASSET_PATH);
        db.Init();
        Consts::gameDB = &db;
    }
    // Both globals point at members of this object, so they are cleared before the members go.
    ~Catalogue() {
        Consts::gameDB = nullptr;
        Korvane::Core::DataEnvironment::Get().GameData = nullptr;
    }
    engine::DataTableStore shipped;
    GameDataBase db;
};

// A short silent sound in a build-assets folder of the test's own.
struct SoundFolder {
    // The old path is saved before the body replaces it, and the destructor puts it back for later
    // tests.
    explicit SoundFolder(const std::string& name) : kept(engine::ApplicationInfo::Get().buildAssetsPath) {
        testsupport::WriteSilentWav(dir.path() + "/sounds/" + name + ".wav");
        engine::ApplicationInfo::Get().buildAssetsPath = dir.path();
    }
    ~SoundFolder() { engine::ApplicationInfo::Get().buildAssetsPath = kept; }
    testsupport::TempDir dir;
    std::string kept;
};

} // namespace

TEST(MatchStart, TheMusicKeyFollowsTheCareerLevelByTheModifier) {
    struct Case {
        int modifier, level, key;
    };
    // With a positive modifier the key is the remainder: 7 % 3 = 1, 9 % 3 = 0, 12 % 5 = 2. A
    // modifier of -1 gives 0, a modifier of 0 gives the level itself without dividing, and level
    // -1 stays -1.
    for (const Case& c :
         {Case{3, 7, 1}, Case{3, 9, 0}, Case{-1, 7, 0}, Case{0, 7, 7}, Case{3, -1, -1}, Case{5, 12, 2}}) {
        SCOPED_TRACE(std::to_string(c.modifier) + " " + std::to_string(c.level));
        EXPECT_EQ(GameManager::MusicKey(c.level, c.modifier), c.key);
    }
}

TEST(MatchStart, TheMatchMusicPlaysTheClipOfItsKeyAndAMissingKeyLeavesItSilent) {
    Catalogue catalogue;
    // Only key 1 has a clip, so level 8 with key 2 finds nothing to play, though its audio source
    // still exists.
    catalogue.db.ingameMusic = {{1, {"Tune"}}};
    SoundFolder sounds("Tune");
    for (const int level : {7, 8}) { // keys 1 and 2
        SCOPED_TRACE(level);
        MatchTable t([&](ServerController& holder) { holder.careerLevel = level; });
        ASSERT_NE(t.referee, nullptr);
        engine::AudioSource* music = t.referee->backgroundMusic;
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->isPlaying(), level == 7);
        if (level == 7) {
            ASSERT_NE(music->clip, nullptr);
            EXPECT_EQ(music->clip->name(), "Tune");
            EXPECT_TRUE(music->loop);
            EXPECT_EQ(music->outputGroup, "Music");
        }
    }
}

TEST(MatchStart, TheClothTakesTheColourOfTheHeldMatchsCatalogueTable) {
    Catalogue catalogue;
    // Start-up's own binding hands the held match's table to the match scene.
    InitScene::BindStartUp();
    // A guard rather than a call at the end, so the binding is undone even when a fatal assertion
    // leaves the test early. It is declared after the catalogue and so runs while that still
    // exists.
    struct Unbind {
        ~Unbind() { InitScene::ForgetRunForTests(); }
    } unbind;
    EXPECT_TRUE(MatchTracking::Get().levelStart) << "and it sends the match's analytics";
    const auto& tables = catalogue.db.Tables();
    ASSERT_GE(tables.size(), 2u);
    {
        MatchTable t([](ServerController& holder) { holder.table = 1; });
        ASSERT_NE(t.cue, nullptr);
        ASSERT_NE(t.cue->m_tableMaterial, nullptr) << "the table look hands its cloth to the cue controller";
        EXPECT_EQ(t.cue->tableIndex(), 1);
        EXPECT_EQ(t.cue->m_tableMaterial->color, tables[1].clothColor());
    }
    // Capturing starts before the table is built, since the message is logged during its set-up.
    engine::LogCapture log;
    MatchTable t([](ServerController& holder) { holder.table = 7; });
    ASSERT_NE(t.cue->m_tableMaterial, nullptr);
    EXPECT_EQ(t.cue->tableIndex(), 7);
    EXPECT_TRUE(log.Contains("The catalogue has no table 7"));
    // The index stays as requested even without such a table, but the colour must not be the one
    // the previous match used.
    EXPECT_NE(t.cue->m_tableMaterial->color, tables[1].clothColor());
}

TEST(MatchStart, AnInterstitialIsPreloadedForTheEndOfTheMatch) {
    testsupport::Harness h;
    AdsManager::SetupIronSource();
    // Not ready beforehand, so the readiness seen after the table is built comes from the match
    // start.
    ASSERT_FALSE(LocalAdNetwork::Get().isInterstitialReady());
    MatchTable t(h, {});
    ASSERT_NE(t.referee, nullptr);
    EXPECT_TRUE(LocalAdNetwork::Get().isInterstitialReady());
    AdsManager::ResetForTests();
}

namespace {

// The clock, the trusted certificate file and the settings are shared by the whole process, so the
// clock is reset on both sides of a test and the rest is put back afterwards.
class MatchClock : public ::testing::Test {
protected:
    void SetUp() override { DateTimeServerU::Reset(); }
    void TearDown() override {
        DateTimeServerU::Reset();
        TimeU::SetTrustedCaFile({});
        engine::Settings::Get().Set("online", "false");
        engine::Settings::Get().Set(TimeU::TIME_URL_SETTING, "");
    }
    // Frames in step with real time, since the clock's request runs on a real socket.
    void PumpWhileSyncing(testsupport::Harness& h) { h.StepInRealTimeWhile([] { return DateTimeServerU::syncing(); }); }
};

} // namespace

TEST_F(MatchClock, TheMatchWaitsForTheNetworkSyncsTheClockAndThenTellsTheTimedButtons) {
    // The reply has an empty body, so its time stands in this header alone.
    const std::string date = "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n";
    testsupport::TlsLoopbackServer server("HTTP/1.1 200 OK\r\n" + date +
                                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
    testsupport::Harness h; // first: a new data folder reads the settings afresh
    TimeU::SetTrustedCaFile(server.caFile());
    engine::Settings::Get().Set(TimeU::TIME_URL_SETTING, server.Url("/"));
    MatchTable t(h, {});
    ASSERT_NE(t.referee, nullptr);
    // 0.4 s of match time while offline, enough to show that the waiting check sends no request.
    t.h.StepFrames(20, 0.02);
    EXPECT_FALSE(DateTimeServerU::syncing()) << "offline: nothing is asked";
    EXPECT_EQ(server.requests(), 0);
    // Switched on with the match already running, so the sync that follows comes from the check
    // still waiting in it.
    engine::Settings::Get().Set("online", "true");
    PumpWhileSyncing(t.h);
    EXPECT_TRUE(DateTimeServerU::synced());
    EXPECT_EQ(t.gui.datesSynced, 1);
    t.h.StepFrames(20, 0.02);
    EXPECT_EQ(t.gui.datesSynced, 1) << "once";
}

TEST_F(MatchClock, AFailedSyncEndsTheCheckOnDeviceTimeWithoutTellingTheButtons) {
    testsupport::Harness h;
    engine::Settings::Get().Set("online", "true"); // but no time server set
    // Set up before the table, so that a message logged as early as the match start is caught.
    engine::LogCapture log;
    MatchTable t(h, {});
    ASSERT_NE(t.referee, nullptr);
    PumpWhileSyncing(t.h);
    EXPECT_FALSE(DateTimeServerU::synced());
    // The gui is told of a successful sync only; a failed one ends the check and leaves just the
    // log message.
    EXPECT_EQ(t.gui.datesSynced, 0);
    EXPECT_TRUE(log.Contains("The server clock did not sync"));
}
