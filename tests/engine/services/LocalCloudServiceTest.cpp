#include "engine/services/LocalCloudService.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace engine;

// The start-up chain asks for each step from the completion of the one before, on the service's own
// threads; a service going away mid-chain must wait for the whole chain, not only what was started.
TEST(LocalCloudService, GoingAwayWaitsForStepsStartedByCompletions) {
    testsupport::Harness h;
    std::atomic<int> steps{0};
    {
        LocalCloudService service;
        service.SetSettings(0, 0, [&] {
            ++steps;
            service.SetDefaults({{"levels", ""}}, [&] {
                ++steps;
                service.FetchAndActivate([&](bool) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    ++steps;
                });
            });
        });
    }
    EXPECT_EQ(steps.load(), 3);
}

namespace {

// Virtual memory of this process in kB: an exited thread that nobody joined still holds its stack.
long VirtualKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
    return -1;
}

bool WaitFor(const std::atomic<int>& counter, int value) {
    for (int i = 0; i < 5000 && counter.load() < value; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return counter.load() >= value;
}

} // namespace

TEST(LocalCloudService, FinishedCompletionThreadsAreReapedAsTheServiceRuns) {
    testsupport::Harness h;
    LocalCloudService service;
    std::atomic<int> done{0};
    // Warm up first: the allocator and the first thread stacks come once.
    for (int i = 0; i < 20; ++i) {
        service.CheckDependencies([&](int) { ++done; });
        ASSERT_TRUE(WaitFor(done, i + 1));
    }
    const long before = VirtualKb();
    ASSERT_GT(before, 0);
    constexpr int kCompletions = 400; // 8 MB of stack each if they were kept: over 3 GB
    for (int i = 0; i < kCompletions; ++i) {
        service.CheckDependencies([&](int) { ++done; });
        ASSERT_TRUE(WaitFor(done, 20 + i + 1));
    }
    EXPECT_LT(VirtualKb() - before, 512L * 1024) << "kB grown over " << kCompletions << " completions";
}

TEST(LocalCloudService, RemoteValuesComeOnlyFromHttpsOrAFileInTheDataFolder) {
    struct Case {
        const char* name;
        const char* url;
        const char* file; // null: the setting is unset
        bool ok;
        const char* log;
    };
    const Case cases[] = {
        {"the default file", "", nullptr, true, ""},
        {"a named file", "", "other.json", true, ""},
        {"a path out of the data folder", "", "../outside.json", false, "not a plain file name"},
        {"an absolute path", "", "/tmp/outside.json", false, "not a plain file name"},
        {"a sub folder", "", "sub/values.json", false, "not a plain file name"},
        {"the parent itself", "", "..", false, "not a plain file name"},
        {"plain http", "http://127.0.0.1:1/values.json", nullptr, false, "not an https address"},
        {"plain http, upper case", "HTTP://example.invalid/values.json", nullptr, false, "not an https address"},
        {"a file address", "file:///etc/passwd", nullptr, false, "not an https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Harness h;
        const std::string values = R"({"levels":"from the file"})";
        std::ofstream(h.dataDir() + "/remote_config.json") << values;
        std::ofstream(h.dataDir() + "/other.json") << values;
        std::filesystem::create_directories(h.dataDir() + "/sub");
        std::ofstream(h.dataDir() + "/sub/values.json") << values;
        std::ofstream(std::filesystem::path(h.dataDir()).parent_path() / "outside.json") << values;
        Settings::Get().Set("remote_config_url", c.url);
        if (c.file) Settings::Get().Set("remote_config_file", c.file);
        LogCapture log;
        std::atomic<int> answered{0};
        std::atomic<bool> ok{false};
        {
            LocalCloudService service;
            service.FetchAndActivate([&](bool fetched) {
                ok = fetched;
                ++answered;
            });
            ASSERT_TRUE(WaitFor(answered, 1));
            EXPECT_EQ(service.GetValue("levels"), c.ok ? "from the file" : "");
        }
        EXPECT_EQ(ok.load(), c.ok);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        // Neither the address nor the file name reaches the log.
        if (*c.url) {
            EXPECT_FALSE(log.Contains(c.url)) << log.Text();
        }
        if (c.file) {
            EXPECT_FALSE(log.Contains(c.file)) << log.Text();
        }
        std::filesystem::remove(std::filesystem::path(h.dataDir()).parent_path() / "outside.json");
    }
}
