/*
 * Runs the cloud start-up routine against a local remote-config file and checks what reaches the
 * data table store. A test writes the remote values, Run starts the routine and steps frames until
 * it ends, and the store and log are then inspected. The stage, the data environment and the
 * settings are process-wide, so the fixture resets them around each test. The last two tests use
 * the local cloud service alone, to pin down its threading and its fetch from a URL.
 */
#include "services/InitCloudStage.h"
#include "data/DataEnvironment.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/services/LocalCloudService.h"
#include "foundation/framework/DebugU.h"
#include "services/CloudController.h"
#include "support/Harness.h"
#include "foundation/framework/TlsLoopbackServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace Korvane::Cloud;
using engine::DataTableStore;

namespace {

class InitCloudStageTest : public ::testing::Test {
protected:
    // The stage remembers earlier runs in static state, so it is reset before the shipped rows are
    // added. The internet check reads the online member at call time, which lets a test go offline
    // after set-up.
    void SetUp() override {
        InitCloudStage::ResetForTests();
        Korvane::Core::DataEnvironment::Get() = {};
        Korvane::Core::DataEnvironment::Get().isInternetAvailable = [this] { return online; };
        store.Add("levels", "1", "shots", int32_t{5});
        store.Add("levels", "1", "rule", std::string("Solo"));
        store.Add("boosters", "chalk", "pack1_chips", 100.0f);
    }
    // The environment holds a lambda that captures this fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override {
        InitCloudStage::ResetForTests();
        Korvane::Core::DataEnvironment::Get() = {};
        engine::Settings::Get().Clear();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // following Run fetches it. A second call replaces the earlier values.
    void Remote(const nlohmann::json& values) { std::ofstream(h.dataDir() + "/remote_config.json") << values.dump(); }
    // Returns false if the routine is still running after ten real seconds. The service answers
    // from another thread, so each pass steps a frame for the routine and also sleeps a
    // millisecond to give that thread real time.
    bool Run(std::function<void()> callback = {}) {
        auto handle = h.engine().StartRoutine(InitCloudStage::InitCloud(&store, std::move(callback)));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (handle.IsRunning()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Declared before the store, so the harness has set the data folder when the store is
    // constructed and is still alive when the store is destroyed.
    testsupport::Harness h;
    DataTableStore store{"gamedata.db"};
    bool online = true;
};

} // namespace

TEST_F(InitCloudStageTest, EmptyRemoteValuesMergeNothingAndSaveOnce) {
    Remote(nlohmann::json::object());
    bool called = false;
    ASSERT_TRUE(Run([&] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_TRUE(CloudController::isAvailable());
    EXPECT_TRUE(std::filesystem::exists(store.DataPath()));
    EXPECT_EQ(store.Get<int32_t>("levels", "1", "shots"), 5);
    EXPECT_EQ(CloudController::Service().Topics(), std::vector<std::string>{"/topics/pool"});
}

TEST_F(InitCloudStageTest, EachKeyMergesOrFailsOnItsOwn) {
    // Rows are split by a double bar and cells by commas, with column names first, types second
    // and entries after. Boosters, bundles and casinos each break differently: a negative amount,
    // an open quote and text in an integer column. The cues value is 10 shifted left by 20, or
    // 10485760 bytes. Levels and configs are well formed and must merge despite these neighbours.
    Remote({
        {"levels", "DB_FIELD_NAMES,shots,rule||DB_FIELD_TYPES,IntType,StringType||1,,Standard||31,9,Simple"},
        {"boosters", "DB_FIELD_NAMES,pack1_chips||DB_FIELD_TYPES,FloatType||chalk,-50"},
        {"bundles", "DB_FIELD_NAMES,chips||DB_FIELD_TYPES,IntType||b1,\"unterminated"},
        {"casinos", "DB_FIELD_NAMES,stages||DB_FIELD_TYPES,IntType||dockside,many"},
        {"cues", std::string(10u << 20, 'x')},
        {"configs", "DB_FIELD_NAMES,first_stage,repeat_rate,expire_stage||DB_FIELD_TYPES,IntType,IntType,IntType||"
                    "app-review,5,3,40"},
        {"not_a_key", "DB_FIELD_NAMES,x||DB_FIELD_TYPES,IntType||e,1"},
    });
    engine::LogCapture log;
    Plimber::DebugU::SetEnabled(true);
    ASSERT_TRUE(Run());
    Plimber::DebugU::SetEnabled(false);
    EXPECT_EQ(store.Get<std::string>("levels", "1", "rule"), "Standard");
    EXPECT_EQ(store.Get<int32_t>("levels", "1", "shots"), 5); // a blank cell keeps the column
    EXPECT_EQ(store.Get<int32_t>("levels", "31", "shots"), 9);
    EXPECT_EQ(store.Get<int32_t>("configs", "app-review", "expire_stage"), 40);
    // The refused -50 leaves the shipped 100 in place, so a failing key does not half-apply its
    // values.
    EXPECT_EQ(store.Get<float>("boosters", "chalk", "pack1_chips"), 100.0f);
    EXPECT_FALSE(store.TableExists("bundles"));
    EXPECT_FALSE(store.TableExists("casinos"));
    EXPECT_FALSE(store.TableExists("cues"));
    EXPECT_FALSE(store.TableExists("not_a_key"));
    EXPECT_TRUE(log.Contains("[REMOTE CONFIG] Error on update boosters\n"));
    EXPECT_TRUE(log.Contains("negative value in column 'pack1_chips'"));
    EXPECT_TRUE(log.Contains("[REMOTE CONFIG] Error on update bundles\n"));
    EXPECT_TRUE(log.Contains("[REMOTE CONFIG] Error on update casinos\n"));
    EXPECT_TRUE(log.Contains("remote value 'cues' has 10485760 bytes, over the limit"));
    EXPECT_TRUE(log.Contains("[REMOTE CONFIG] Updating levels with 2 entries"));
    // The merge was saved.
    DataTableStore check("gamedata.db");
    // A separate store loads the file, so finding entry 31 here cannot come from the memory of the
    // first one.
    ASSERT_TRUE(check.Load());
    EXPECT_EQ(check.Get<int32_t>("levels", "31", "shots"), 9);

    // A second run completes nothing more: no check, no fetch, no merge.
    Remote({{"levels", "DB_FIELD_NAMES,shots||DB_FIELD_TYPES,IntType||32,1"}});
    ASSERT_TRUE(Run());
    EXPECT_FALSE(store.EntryExists("levels", "32"));
}

// Bad level rows are dropped one at a time instead of failing the whole key. Entries 1 and 5 are
// valid and merge. Entry 2 has a word where a ball coordinate belongs, entry 3 blocks hole 7, and
// entry 4 lists seven points values.
TEST_F(InitCloudStageTest, LevelRowsThatCantBeReadAreSkippedAndTheRestMerge) {
    store.Add("levels", "2", "formation", std::string("Ball (0)|0,0.35,0|1|0"));
    store.Add("levels", "3", "blocked_holes", std::string("1|2"));
    Remote({
        {"levels", "DB_FIELD_NAMES,shots,blocked_holes,points_per_hole,formation||"
                   "DB_FIELD_TYPES,IntType,StringType,StringType,StringType||"
                   "1,7,3|4,,\"Ball (0)|-22.286,0.5,0|1|0#Ball (1)|0,0.5,0|1|0\"||"
                   "2,8,,,\"Ball (0)|-22.286,0.5,0|1|0#Ball (1)|zero,0.5,0|1|0\"||"
                   "3,9,1|7,,||"
                   "4,10,,1|2|3|4|5|6|7,||"
                   "5,11,2,10|20,"},
    });
    engine::LogCapture log;
    ASSERT_TRUE(Run());
    EXPECT_EQ(store.Get<int32_t>("levels", "1", "shots"), 7);
    EXPECT_EQ(store.Get<std::string>("levels", "1", "blocked_holes"), "3|4");
    EXPECT_EQ(store.Get<int32_t>("levels", "5", "shots"), 11);
    // The bad rows leave the shipped rows as they were.
    EXPECT_EQ(store.Get<std::string>("levels", "2", "formation"), "Ball (0)|0,0.35,0|1|0");
    // The 8 in this row was readable, yet it is not merged either: a row is taken whole or not at
    // all.
    EXPECT_FALSE(store.Get<int32_t>("levels", "2", "shots", false));
    EXPECT_EQ(store.Get<std::string>("levels", "3", "blocked_holes"), "1|2");
    EXPECT_FALSE(store.EntryExists("levels", "4"));
    // Row numbers in the log count the names and types rows, so entry 2, the second data row, is
    // row 4.
    EXPECT_TRUE(log.Contains("[REMOTE CONFIG] levels: skipped row 4 (entry '2'): formation entry \"Ball (1)|zero"))
        << log.Text();
    EXPECT_TRUE(log.Contains("levels: skipped row 5 (entry '3'): blocked_holes \"1|7\""));
    EXPECT_TRUE(log.Contains("levels: skipped row 6 (entry '4'): points_per_hole"));
    EXPECT_EQ(log.Count("[REMOTE CONFIG] levels: skipped"), 3);
}

TEST_F(InitCloudStageTest, OfflineThereIsNoFetch) {
    online = false;
    Remote({{"levels", "DB_FIELD_NAMES,shots||DB_FIELD_TYPES,IntType||40,1"}});
    ASSERT_TRUE(Run());
    // Availability comes from the dependency check, not from the connection, so it holds offline
    // while the remote config stays uninitialised.
    EXPECT_TRUE(CloudController::isAvailable());
    EXPECT_FALSE(InitCloudStage::IsRemoteConfigInitialized.load());
    EXPECT_FALSE(store.EntryExists("levels", "40"));
}

TEST_F(InitCloudStageTest, FailedDependencyCheckStillEnds) {
    // Any status other than 0 would do for a failed check. The routine must still end and call
    // back, or start-up would wait forever.
    engine::Settings::Get().Set("cloud_status", "2");
    Remote({{"levels", "DB_FIELD_NAMES,shots||DB_FIELD_TYPES,IntType||41,1"}});
    bool called = false;
    ASSERT_TRUE(Run([&] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(CloudController::isAvailable());
    EXPECT_FALSE(store.EntryExists("levels", "41"));
    // Calling the merge directly is also harmless without the cloud: it reports 0 updates.
    EXPECT_EQ(InitCloudStage::UpdateFromRemoteConfig(&store), 0);
}

TEST(LocalCloudService, CompletionsArriveOffTheMainThread) {
    testsupport::Harness h;
    engine::LocalCloudService service;
    std::atomic<bool> done{false};
    std::thread::id where;
    service.CheckDependencies([&](int status) {
        EXPECT_EQ(status, 0);
        where = std::this_thread::get_id();
        // Set last, because the waiting thread reads the thread id as soon as it sees this flag.
        done = true;
    });
    while (!done)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(where, std::this_thread::get_id());
    // Starts at -1 for no answer yet, so the wait can tell a pending fetch from a failed one,
    // which stores 0.
    std::atomic<int> fetched{-1};
    service.FetchAndActivate([&](bool ok) { fetched = ok ? 1 : 0; });
    while (fetched < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(fetched, 0); // no source in the data folder
}

TEST(LocalCloudService, RemoteValuesFromAUrl) {
    testsupport::Harness h;
    const std::string body = R"({"configs":"DB_FIELD_NAMES,first_stage||DB_FIELD_TYPES,IntType||app-review,7"})";
    // Remote values come over https only: a local server with a certificate of its own.
    testsupport::TlsLoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                          "\r\nConnection: close\r\n\r\n" + body);
    engine::Settings::Get().Set("remote_config_url", server.Url("/remote"));
    engine::LocalCloudService service;
    // The certificate file has to be set before the fetch, since the loopback server's certificate
    // is its own and the connection would otherwise not be accepted.
    service.SetTrustedCaFile(server.caFile());
    std::atomic<int> fetched{-1};
    service.FetchAndActivate([&](bool ok) { fetched = ok ? 1 : 0; });
    while (fetched < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(service.GetValue("configs"), "DB_FIELD_NAMES,first_stage||DB_FIELD_TYPES,IntType||app-review,7");
    EXPECT_EQ(service.GetValue("levels"), "");
    engine::Settings::Get().Clear();
}
