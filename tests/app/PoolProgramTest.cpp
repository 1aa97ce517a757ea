/*
 * Runs the built game as a child process and checks what a caller sees: the exit code, the printed
 * text and the files in the data folder. Tests that need a data folder use a temporary one, so no
 * run finds another test's save. Some prepare that folder first, with a held lock, an older
 * preference store or a blocked key path, and then check how the start deals with it. The option
 * parser is also called directly, without a process.
 */
#include "../engine/storage/OtherProcess.h"
#include "PoolRunner.h"
#include "app/AppOptions.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the built program with these arguments (no shell) and gives its exit code, -1 if it died.
int RunPool(const std::vector<std::string>& args) {
    // For tests that need the exit code alone; the captured output is dropped.
    std::string output;
    return apptest::RunPool(args, output);
}

TEST(PoolProgram, RunsThreeHeadlessFramesAndExitsCleanly) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    EXPECT_EQ(RunPool({"--headless", "--frames", "3", "--data-dir", data}), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/save.db")) << "the data folder is made and the save opened";
    EXPECT_EQ(RunPool({"--headless", "--frames", "3", "--data-dir", data}), 0) << "and again on the same data";
}

// Covers a known option with a value that isn't a number, and an option the parser doesn't know.
// Both must give 2, apart from the 1 that a failed start gives in the tests below.
TEST(PoolProgram, ABadCommandLineExitsWithUsage) {
    EXPECT_EQ(RunPool({"--frames", "many"}), 2);
    EXPECT_EQ(RunPool({"--bogus"}), 2);
}

TEST(PoolProgram, HelpPrintsTheUsageAndExitsZero) {
    std::string out;
    EXPECT_EQ(apptest::RunPool({"--help"}, out), 0);
    EXPECT_NE(out.find("usage: pool"), std::string::npos) << out;
    EXPECT_NE(out.find("--screenshot"), std::string::npos) << out;
}

TEST(PoolProgram, AScreenshotWithoutAWindowIsRefused) {
    std::string out;
    EXPECT_EQ(apptest::RunPool({"--headless", "--screenshot", "never.png", "--frames", "1"}, out), 2);
    EXPECT_NE(out.find("--screenshot needs a window"), std::string::npos) << out;
    // The name is relative, so the child would have written it into the working directory it
    // shares with this test.
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

// Without a display SDL would fall back to an invisible window and the program would run on
// with nothing on screen.
TEST(PoolProgram, NoDisplayIsOneClearLineAndAFailure) {
    testsupport::TempDir dir;
    std::string out;
    // The three variables are removed in the child after the fork, so this process and the other
    // tests keep theirs.
    const int code = apptest::RunPool({"--frames", "1", "--data-dir", dir.File("data")}, out,
                                      {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// One running game per data folder: a second start on it says so and touches nothing.
TEST(PoolProgram, ASecondGameOnTheSameDataFolderExitsAndTouchesNothing) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    // The program hasn't run yet, so the test makes the folder that the lock is taken on.
    std::filesystem::create_directories(data);
    storagetest::FolderLockHolder first(data);
    ASSERT_TRUE(first.locked());
    std::string out;
    EXPECT_EQ(apptest::RunPool({"--headless", "--frames", "3", "--data-dir", data}, out), 1);
    EXPECT_NE(out.find("another game is running on the data folder"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // The folder began without a save, so a save.db here could only have come from the refused
    // start.
    EXPECT_FALSE(std::filesystem::exists(data + "/save.db"));
    first.Release();
    EXPECT_EQ(RunPool({"--headless", "--frames", "3", "--data-dir", data}), 0) << "free again once that game is gone";
}

// An older build's preferences move into the save at the program's first start, kept as a copy.
TEST(PoolProgram, AnOlderBuildsPreferencesMoveIntoTheSave) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    // The inner block ends the older store's life before the program starts and moves the file.
    std::filesystem::create_directories(data);
    {
        engine::PreferenceStore older;
        ASSERT_TRUE(older.Open(data + "/prefs.db"));
        older.SetInt("Current Camera", 1);
    }
    EXPECT_EQ(RunPool({"--headless", "--frames", "3", "--data-dir", data}), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.db.old.1"));
    engine::SaveFile save;
    ASSERT_TRUE(save.Open(data + "/save.db"));
    EXPECT_EQ(save.Preferences().GetInt("Current Camera"), 1);
}

// Each row is a command line and whether it must parse. The error text has to agree with the
// result: empty on success, filled on refusal. For example "--frames 0" passes, while "--frames
// -2" and "--frames" without a value are refused with a message.
TEST(AppOptions, ParsesTheOptionsAndRefusesBadValues) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {{}, true},
        {{"--headless", "--frames", "0"}, true},
        {{"--size", "800x600"}, true},
        {{"--frames", "-2"}, false},
        {{"--frames"}, false},
        {{"--size", "8x8"}, false},
        {{"--size", "800"}, false},
        {{"--data-dir"}, false},
        {{"--help"}, true},
        {{"--practice"}, true},
        {{"--headless", "--screenshot", "x.png"}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = app::AppOptions::Parse(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << testing::PrintToString(c.args);
        EXPECT_EQ(error.empty(), c.ok);
    }
    std::string error;
    const auto o = app::AppOptions::Parse({"--headless", "--data-dir", "/x", "--frames", "3"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataDir, "/x");
    EXPECT_EQ(o->frames, 3);
}

} // namespace

// POOL_PROFILE_KEY is removed from the child's environment, so a value set on the machine running
// the tests can't reach the program. The start must then end with code 1 and one line of output,
// and the folder at the key's path must still be there.
TEST(PoolProgram, AProfileKeyThatCantBeReadStopsTheStartWithOneLine) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    // A folder where the key file should be: there, but not readable as one (any user, root too).
    std::filesystem::create_directories(data + "/profile.key");
    std::string output;
    EXPECT_EQ(apptest::RunPool({"--headless", "--frames", "3", "--data-dir", data}, output, {"POOL_PROFILE_KEY"}), 1);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("profile key file"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::is_directory(data + "/profile.key")) << "nothing replaced it";
}
