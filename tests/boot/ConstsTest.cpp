/*
 * Pins the texts and numbers of the boot constants, then exercises the lookups that depend on
 * run-time state: the chalk catalogue, the settings file, an environment variable and the key file
 * in the data folder. The plain tests read constants directly, while the key tests share a fixture
 * that points the application's data path at a temporary folder and puts it back afterwards.
 * Settings, application info and Consts::gameDB are process-wide, so a change to one of them
 * outlives its test unless it is undone.
 */
#include "boot/Consts.h"
#include "boot/AssetName.h"
#include "boot/ConfigurationPreset.h"
#include "boot/PrefKeys.h"
#include "data/GameDataBase.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// These are stored in players' files: a changed text loses their data.
TEST(PrefKeys, KeyTextsAreExactlyTheStoredOnes) {
    // The right column is written out by hand because it cannot be derived from the left:
    // MASTERVOLUME is stored as "volume" and TIMESTOREVIEW as "playTimesToReview". Asset and scene
    // names are pinned in the same table.
    const std::pair<const char*, const char*> keys[] = {
        {PrefKeys::PDPK, "PDPK"},
        {PrefKeys::PPPDK, "PPPDK"},
        {PrefKeys::SAVEDPLAYERNAME, "savedPlayerName"},
        {PrefKeys::LASTVERSION, "lastVersion"},
        {PrefKeys::QUALITY, "quality"},
        {PrefKeys::SENSITIVITY, "sensitivity"},
        {PrefKeys::MASTERVOLUME, "volume"},
        {PrefKeys::UIVOLUME, "ui-volume"},
        {PrefKeys::EFFECTVOLUME, "effect-volume"},
        {PrefKeys::MUSICVOLUME, "music-volume"},
        {PrefKeys::VIBRATE, "vibrate"},
        {PrefKeys::FIXED_ORIENTATION, "fixedOrientation"},
        {PrefKeys::CUEOFFERINDEX, "cueOfferIndex"},
        {PrefKeys::CUESTARTERPACKCUEINDEX, "cueStarterPackIndex"},
        {PrefKeys::VIEWEDTIMEDRULES, "viewedTimedRules"},
        {PrefKeys::VIEWEDTURNRULES, "viewedTurnRules"},
        {PrefKeys::TIMESTOREVIEW, "playTimesToReview"},
        {PrefKeys::TIMESTOMPREVIEW, "playTimesToMPReview"},
        {PrefKeys::MPUNLOCKEDPOPUP, "mpUnlockedPopup"},
        {PrefKeys::MPQUEUEDTIMES, "mpQueuedTimes"},
        {PrefKeys::MPFEEDBACKTIMES, "mpFeedbackTimes"},
        {PrefKeys::MPBETAPOPUP, "mpBetaPopup"},
        {PrefKeys::CUE_TRIAL, "cueTrial"},
        {PrefKeys::SHOWFORCEDCACHED, "showForcedCached"},
        {PrefKeys::ACTIVE_MATCH, "activeMatchRoomName"},
        {PrefKeys::ISFIRSTTIMESTARTED, "IsFirstTimeStarted"},
        {PrefKeys::c_matchesPlayed, "c_mp"},
        {PrefKeys::c_matchesVictory, "c_mv"},
        {PrefKeys::c_onlineMatchsPlayed, "c_omp"},
        {PrefKeys::c_onlineMatchsVictory, "c_omv"},
        {PrefKeys::c_pottedBalls, "c_pb"},
        {PrefKeys::c_totalWinnings, "c_tw"},
        {PrefKeys::c_winStreak, "c_ws"},
        {PrefKeys::c_tutorialComplete, "c_tc"},
        {PrefKeys::c_cuesPurchased, "c_cp"},
        {PrefKeys::c_romVictory, "c_rv"},
        {PrefKeys::p_pot100, "p_p100"},
        {PrefKeys::p_pot500, "p_p500"},
        {PrefKeys::p_1victory, "p_1v"},
        {PrefKeys::p_5victory, "p_5v"},
        {PrefKeys::p_10victory, "p_10v"},
        {PrefKeys::p_50victory, "p_50v"},
        {PrefKeys::p_100victory, "p_100v"},
        {PrefKeys::p_1000victory, "p_1000v"},
        {PrefKeys::p_tutorialComplete, "p_tc"},
        {PrefKeys::p_1cuePurchased, "p_1cp"},
        {PrefKeys::a_pot100, "a_p100"},
        {PrefKeys::a_pot500, "a_p500"},
        {PrefKeys::a_1victory, "a_1v"},
        {PrefKeys::a_5victory, "a_5v"},
        {PrefKeys::a_10victory, "a_10v"},
        {PrefKeys::a_50victory, "a_50v"},
        {PrefKeys::a_100victory, "a_100v"},
        {PrefKeys::a_1000victory, "a_1000v"},
        {PrefKeys::a_tutorialComplete, "a_tc"},
        {PrefKeys::a_1cuePurchased, "a_1cp"},
        {AssetName::COINSPRITE, "coin"},
        {AssetName::CASHSPRITE, "cash"},
        {AssetName::GPGSSPRITE, "games_controller"},
        {AssetName::GAMECENTERSPRITE, "gamecenter_icon"},
        {Consts::menuSceneName, "GameStart"},
        {Consts::inGameSceneName, "Game"},
        {Consts::loaderSceneName, "SceneLoader"},
        {Consts::initSceneName, "Init"},
        {Consts::flagsParametersName, "a.txt"},
    };
    // Compares characters, not pointers, and carries on after a mismatch, so one run reports every
    // text that changed.
    for (const auto& [actual, expected] : keys)
        EXPECT_STREQ(actual, expected);
    // Fatal on purpose: with fewer than two entries the indexed reads below would run past the
    // end.
    ASSERT_EQ(PrefKeys::resetOnUpdate.size(), 2u);
    EXPECT_STREQ(PrefKeys::resetOnUpdate[0], "viewedTimedRules");
    EXPECT_STREQ(PrefKeys::resetOnUpdate[1], "viewedTurnRules");
    EXPECT_EQ(PrefKeys::agt_inGame, 1);
    EXPECT_EQ(PrefKeys::agt_postMatch, 2);
    EXPECT_EQ(PrefKeys::agt_inShop, 3);
}

TEST(Consts, ThisBuildsSwitchesAndStartValues) {
    EXPECT_EQ(Consts::BUILD, BuildLabel::FREEMIUM);
    EXPECT_TRUE(Consts::useAds());
    EXPECT_TRUE(Consts::useAnalytics());
    EXPECT_FALSE(Consts::isPremium);
    EXPECT_FALSE(Consts::useGPGS);
    EXPECT_FALSE(Consts::useGameCenter);
    EXPECT_FALSE(Consts::useGPGSMP);
    // The array has three entries but the count is 2, so a walk bounded by the count takes 250 and
    // 50 and leaves out the 3.
    EXPECT_EQ(Consts::currencyInitials, (std::array<int, 3>{250, 50, 3}));
    EXPECT_EQ(Consts::currencyCount, 2) << "the third initial balance is not used";
    EXPECT_EQ(Consts::MAX_BALL_VELOCITY, 168.0f);
    // The f suffix matters in an exact comparison: 0.21 as a double is not equal to 0.21f.
    EXPECT_EQ(Consts::MIN_CUE_POWER, 0.21f);
    EXPECT_EQ(Consts::LUCKY_HOLE_COMBO_AMOUNT, 3);
    EXPECT_EQ(ConfigurationPreset("fast").name, "fast");
}

TEST(Consts, TheFirstAndLastChalkComeFromTheCatalogue) {
    // Needs gameDB to be null on entry, so this must run before the local catalogue is attached.
    EXPECT_EQ(Consts::DefaultChalk(), nullptr) << "no catalogue yet";
    GameDataBase db;
    Consts::gameDB = &db;
    EXPECT_EQ(Consts::LastChalk(), nullptr) << "no chalks";
    db.chalks.push_back(std::make_shared<Chalk>());
    EXPECT_EQ(Consts::LastChalk(), Consts::DefaultChalk()) << "one chalk is both";
    db.chalks.push_back(std::make_shared<Chalk>());
    // The lookups return the plain address of an object the catalogue holds through a shared
    // pointer, so a caller gets no share in its lifetime.
    EXPECT_EQ(Consts::DefaultChalk(), db.chalks.front().get());
    EXPECT_EQ(Consts::LastChalk(), db.chalks.back().get());
    // The catalogue is a local of this test, so the global pointer must be cleared before it goes
    // out of scope. The checks above are all non-fatal, so this line is reached even when one
    // fails.
    Consts::gameDB = nullptr;
}

// Gives a test its own data folder and an unset POOL_PROFILE_KEY, so neither a key kept elsewhere
// nor the shell's environment decides the result.
class ProfileKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = engine::ApplicationInfo::Get().dataPath;
        engine::ApplicationInfo::Get().dataPath = dir.path();
        unsetenv("POOL_PROFILE_KEY");
    }
    // Runs even when a test stops at a fatal check, so the variable and the data path do not leak
    // into the next one.
    void TearDown() override {
        unsetenv("POOL_PROFILE_KEY");
        engine::ApplicationInfo::Get().dataPath = m_saved;
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before Load opens the file. Opening truncates, so a second call replaces the earlier
    // settings.
    void WriteSettings(const std::string& text) {
        std::ofstream(dir.File("settings.ini")) << text;
        engine::Settings::Get().Load(dir.File("settings.ini"));
    }
    testsupport::TempDir dir;

private:
    std::string m_saved;
};

TEST_F(ProfileKeyTest, WithoutASettingAKeyIsMadeOnceKeptPrivatelyAndNeverLogged) {
    // Created before the first key request, so the lines logged while the key is made are captured
    // too.
    engine::LogCapture log;
    // PDK returns an optional; a missing key becomes an empty text here and fails the length
    // check.
    const std::string key = Consts::PDK().value_or("");
    ASSERT_EQ(key.size(), 16u);
    EXPECT_EQ(Consts::PDK(), key) << "the same key on every read";
    const std::string kept = dir.File(Consts::kProfileKeyFile);
    struct stat st {};
    ASSERT_EQ(stat(kept.c_str(), &st), 0);
    // The octal mask keeps the group and other bits: mode 0600 gives 0, while 0644 would give 0044
    // and fail.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "only the player may read it";
    EXPECT_FALSE(log.Contains(key));

    testsupport::TempDir other;
    // Only the data path moves, within the same process, so a key remembered for the whole run
    // would fail here.
    engine::ApplicationInfo::Get().dataPath = other.path();
    EXPECT_NE(Consts::PDK(), key) << "another install makes its own key";
}

TEST_F(ProfileKeyTest, TheSettingWinsTheEnvironmentWinsOverTheFileAndABadOneFallsBack) {
    struct Case {
        const char* file;
        const char* env;
        const char* expected; // null: the kept key
    };
    // In the second case both sources are set and the environment wins. "short" fails on length;
    // "0123456 89abcdef" has exactly 16 characters (7, a space, 8) and is refused for the space.
    const Case cases[] = {
        {"profile_key = 0123456789abcdef\n", nullptr, "0123456789abcdef"},
        {"profile_key = 0123456789abcdef\n", "fedcba9876543210", "fedcba9876543210"},
        {"profile_key = short\n", nullptr, nullptr},
        {"profile_key = 0123456 89abcdef\n", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    engine::LogCapture log;
    // Read before the loop so that the three fallback cases can be compared with one fixed value.
    const std::string kept = Consts::PDK().value_or("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(c.file);
        if (c.env) setenv("POOL_PROFILE_KEY", c.env, 1);
        // An empty optional equals no string, so a missing key fails here as well as a wrong one.
        EXPECT_EQ(Consts::PDK(), c.expected ? c.expected : kept);
        unsetenv("POOL_PROFILE_KEY");
    }
    EXPECT_TRUE(log.Contains("[Consts] the setting profile_key must be 16 printable characters"));
    // The warning may name the setting and its rule but must not repeat the rejected value.
    EXPECT_FALSE(log.Contains("short"));
}

TEST_F(ProfileKeyTest, ABrokenKeptKeyIsReplacedAndTheOtherSettingsComeFromTheFile) {
    // Three characters instead of 16, so the file exists but its content cannot be used.
    std::ofstream(dir.File(Consts::kProfileKeyFile)) << "abc";
    engine::LogCapture log;
    const std::string key = Consts::PDK().value_or("");
    EXPECT_EQ(key.size(), 16u);
    EXPECT_TRUE(log.Contains("held no usable key"));
    // A second read with the same result shows that the replacement is kept, not made anew on each
    // call.
    EXPECT_EQ(Consts::PDK(), key);

    // The store address ends in "hl=" and the language code is appended to it: "fr" gives "hl=fr",
    // while "de" falls back to "hl=en".
    WriteSettings("store_url = https://store.invalid/app?hl=\nfp_url_id = 42\n");
    // The fixture restores only the data path, so this test has to put the language back itself.
    const std::string language = engine::ApplicationInfo::Get().systemLanguage;
    engine::ApplicationInfo::Get().systemLanguage = "de";
    EXPECT_EQ(Consts::storeURL(), "https://store.invalid/app?hl=en");
    engine::ApplicationInfo::Get().systemLanguage = "fr";
    EXPECT_EQ(Consts::storeURL(), "https://store.invalid/app?hl=fr");
    EXPECT_EQ(Consts::FPURLID(), "42");
    EXPECT_EQ(Consts::flagsParametersURL(), "");
    engine::ApplicationInfo::Get().systemLanguage = language;
    // Loading an empty file drops the earlier values. The result must be empty, not a bare
    // language code appended to nothing.
    WriteSettings("");
    EXPECT_EQ(Consts::storeURL(), "") << "no store page set: no link";
}

} // namespace
