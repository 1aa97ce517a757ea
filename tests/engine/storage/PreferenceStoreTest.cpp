#include "engine/storage/PreferenceStore.h"
#include "KillWriter.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;

TEST(PreferenceStore, ValuesOfEachKindSurviveAReopen) {
    testsupport::TempDir dir;
    const std::string path = dir.File("sub/prefs.db"); // the folder is made when missing
    const std::string odd = std::string("it's; DROP TABLE prefs;--\0x", 27);
    {
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("quality", 2);
        s.SetFloat("volume", 0.21f);
        s.SetString("name", odd);
        s.SetString(odd, "key with quotes");
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
        s.SetInt("quality", 3); // overwrite
        EXPECT_TRUE(s.Save());
    }
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("quality"), 3);
    EXPECT_EQ(s.GetFloat("volume"), 0.21f);
    EXPECT_EQ(s.GetString("name"), odd);
    EXPECT_EQ(s.GetString(odd), "key with quotes");
    EXPECT_FALSE(s.HasKey("gone"));
    // A read of the wrong kind or a missing key gives the caller's default.
    EXPECT_EQ(s.GetInt("volume", -7), -7);
    EXPECT_EQ(s.GetString("quality", "d"), "d");
    EXPECT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
    s.DeleteAll();
    PreferenceStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_FALSE(again.HasKey("quality"));
    EXPECT_FALSE(again.HasKey("name"));
}

TEST(PreferenceStore, AFileThatIsNoStoreIsSetAsideAndAFreshStoreStarts) {
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(4096, 'x');
    }
    LogCapture log;
    PreferenceStore s;
    EXPECT_TRUE(s.Open(path));
    EXPECT_TRUE(log.Contains("[SaveFile] '" + path + "' is damaged; kept as '" + path + ".corrupt.1'"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt.1"));
    s.SetInt("a", 1);
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("a"), 1);
}

// A process killed in the middle of a write leaves the old value or the new one, never garbage.
TEST(PreferenceStore, SigkillMidWriteLeavesTheOldOrTheNewValue) {
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    const auto text = [](int n) { return std::string(3000, static_cast<char>('a' + n % 26)) + std::to_string(n); };
    {
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("n", 0);
        s.SetString("t", text(0));
    }
    int last = 0;
    // On a loaded machine a child may not get to write before its kill: then more rounds, longer.
    for (int round = 0; round < 5 || (last == 0 && round < 30); ++round) {
        storagetest::KillWriterAfter(std::chrono::milliseconds(20 + 13 * round), [&] {
            Log::SetSink([](LogLevel, std::string_view) {});
            PreferenceStore s;
            s.Open(path);
            // Each pair is written in order, so the text is never behind the number by more than one.
            for (int n = s.GetInt("n") + 1;; ++n) {
                s.SetString("t", text(n));
                s.SetInt("n", n);
            }
        });
        ASSERT_FALSE(HasFatalFailure());
        PreferenceStore check;
        ASSERT_TRUE(check.Open(path)) << "round " << round;
        const int n = check.GetInt("n", -1);
        const std::string t = check.GetString("t");
        ASSERT_GE(n, last) << "round " << round;
        ASSERT_TRUE(t == text(n) || t == text(n + 1)) << "round " << round << ": a torn text";
        last = n;
    }
    EXPECT_GT(last, 0) << "the child never got to write";
}
