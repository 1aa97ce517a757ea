#include "app/AppOptions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the built program with these arguments (no shell) and gives its exit code, -1 if it died.
int RunPool(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(POOL_BINARY));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(POOL_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PoolProgram, RunsThreeHeadlessFramesAndExitsCleanly) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    EXPECT_EQ(RunPool({"--headless", "--frames", "3", "--data-dir", data}), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.db")) << "the data folder is made and the store opened";
    EXPECT_EQ(RunPool({"--headless", "--frames", "3", "--data-dir", data}), 0) << "and again on the same data";
}

TEST(PoolProgram, ABadCommandLineExitsWithUsage) {
    EXPECT_EQ(RunPool({"--frames", "many"}), 2);
    EXPECT_EQ(RunPool({"--bogus"}), 2);
}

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
