/*
 * Exercises the settings store at three levels: parsing a file into typed lookups, falling back to
 * the caller's default when a stored value does not parse, and choosing between the environment
 * and the file through the shared instance. The last test changes the process-wide data path and
 * an environment variable, so its closing steps clear the one and restore the other.
 */
#include "engine/core/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace engine;

namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

TEST(Settings, ReadsKeyValueLinesSkipsCommentsAndBadLinesWithoutShowingThem) {
    testsupport::TempDir dir;
    Write(dir.File("settings.ini"), "# comment\n; another\n[section]\n  online = yes \nremote_config_url = "
                                    "\"https://example.invalid/c.json\"\nsecret-looking line\nretries=3\nscale=0.5\n"
                                    "empty=\n");
    LogCapture log;
    Settings s;
    ASSERT_TRUE(s.Load(dir.File("settings.ini")));
    EXPECT_TRUE(s.GetBool("online", false));
    EXPECT_EQ(s.GetString("remote_config_url"), "https://example.invalid/c.json");
    EXPECT_EQ(s.GetInt("retries", 0), 3);
    EXPECT_EQ(s.GetFloat("scale", 0.0f), 0.5f);
    EXPECT_TRUE(s.Has("empty"));
    // A key with nothing after its equals sign is present, so its empty value beats the default
    // "d".
    EXPECT_EQ(s.GetString("empty", "d"), "");
    EXPECT_FALSE(s.Has("missing"));
    EXPECT_EQ(s.GetString("missing", "d"), "d");
    EXPECT_TRUE(log.Contains("line 6 of"));
    EXPECT_FALSE(log.Contains("secret-looking")) << "a line may hold a secret";
}

TEST(Settings, BadNumbersAndSwitchesGiveTheDefaultWithALogLine) {
    Settings s;
    s.Set("n", "12x");
    s.Set("f", "fast");
    s.Set("b", "maybe");
    LogCapture log;
    EXPECT_EQ(s.GetInt("n", 7), 7);
    EXPECT_EQ(s.GetFloat("f", 1.5f), 1.5f);
    EXPECT_TRUE(s.GetBool("b", true));
    EXPECT_TRUE(log.Contains("[Settings] 'n' is not a whole number"));
    EXPECT_EQ(log.Count("[Settings]"), 3);
}

TEST(Settings, TheEnvironmentWinsOverTheFileAndTheDataFolderPicksTheFile) {
    testsupport::TempDir a, b;
    Write(a.File("settings.ini"), "online=false\n");
    Write(b.File("settings.ini"), "online=true\n");
    auto& info = ApplicationInfo::Get();
    const std::string saved = info.dataPath;
    info.dataPath = a.path();
    // Each default here is the opposite of the value in the file, so a lookup that fell back would
    // fail.
    EXPECT_FALSE(Settings::Get().GetBool("online", true));
    info.dataPath = b.path();
    EXPECT_TRUE(Settings::Get().GetBool("online", false));
    EXPECT_EQ(Settings::EnvironmentName("profile_key"), "POOL_PROFILE_KEY");
    setenv("POOL_ONLINE", "0", 1);
    // Folder b still says true, so false can come only from the variable.
    EXPECT_FALSE(Settings::Get().GetBool("online", true));
    unsetenv("POOL_ONLINE");
    info.dataPath = saved;
}

} // namespace
