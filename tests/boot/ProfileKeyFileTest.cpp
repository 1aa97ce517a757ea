/*
 * Exercises how a profile key file is read, replaced or refused, with real files in temporary
 * folders. The tests prepare what lies at the path and call Obtain with a callback in the place of
 * the record's backup. They then compare the returned key, the file, its numbered ".corrupt"
 * copies and the number of backups. The last test takes the same route through Consts::PDK and
 * ProfileData, so the callback there backs up a record that was really stored.
 */
#include "boot/ProfileKeyFile.h"
#include "boot/Consts.h"
#include "data/ProfileData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kKey = "0123456789abcdef";

// Binary mode hands back "\r\n" and zero bytes unchanged, which the exact comparisons below rely
// on. A file that can't be opened reads as an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// caller goes on. An existing file is overwritten.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(ProfileKeyFile, AKeptKeyIsReadWithoutItsSurroundingBlanks) {
    const char* texts[] = {"0123456789abcdef", "0123456789abcdef\n", "0123456789abcdef\r\n", "  0123456789abcdef\t\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        testsupport::TempDir dir;
        const std::string path = dir.File("profile.key");
        Write(path, text);
        int backups = 0;
        EXPECT_EQ(ProfileKeyFile::Obtain(path, [&] { ++backups; }), kKey);
        // Blanks are dropped from the returned key alone: the file with "\r\n" at its end still
        // holds those two bytes afterwards.
        EXPECT_EQ(Contents(path), text) << "the file is left as it is";
        EXPECT_EQ(backups, 0);
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt.1"));
    }
}

TEST(ProfileKeyFile, AnUnusableKeyIsSetAsideAndTheRecordBackedUpBeforeANewKey) {
    // Three of these have the right length of sixteen and fail on one character: a 0xff byte, a
    // zero byte, a blank in the middle. The explicit length of 16 keeps the zero byte from ending
    // the string early.
    const std::string texts[] = {"",
                                 "abc",
                                 "0123456789abcdef0",
                                 std::string("0123456789abcde\xff", 16),
                                 std::string("0123456\0"
                                             "89abcdef",
                                             16),
                                 "0123456 89abcdef",
                                 std::string(10000, 'k')};
    for (const std::string& text : texts) {
        // Printed in escaped form and cut to 20 characters, so the zero byte and the
        // 10000-character text stay readable in a failure.
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 20)));
        testsupport::TempDir dir;
        const std::string path = dir.File("profile.key");
        Write(path, text);
        engine::LogCapture log;
        bool keyKeptWhenBackedUp = false;
        int backups = 0;
        const auto key = ProfileKeyFile::Obtain(path, [&] {
            ++backups;
            // Evaluated inside the callback, since the order can't be seen once Obtain has
            // returned: by then a new key lies at the path.
            keyKeptWhenBackedUp = Contents(path + ".corrupt.1") == text && !std::filesystem::exists(path);
        });
        ASSERT_TRUE(key.has_value());
        EXPECT_TRUE(ProfileKeyFile::Usable(*key));
        // The key handed out must be the one on disk, or the next start would read a different
        // one.
        EXPECT_EQ(Contents(path), *key);
        EXPECT_EQ(backups, 1);
        EXPECT_TRUE(keyKeptWhenBackedUp) << "set aside before the record's backup, and no new key yet";
        EXPECT_TRUE(log.Contains("kept as '" + path + ".corrupt.1'")) << log.Text();
        EXPECT_FALSE(log.Contains(*key));
    }
    // A second unusable key gets the next number; the first copy stays.
    testsupport::TempDir dir;
    const std::string path = dir.File("profile.key");
    Write(path + ".corrupt.1", "first");
    Write(path, "second");
    // No callback is given here, and a key still comes back.
    ASSERT_TRUE(ProfileKeyFile::Obtain(path, {}).has_value());
    EXPECT_EQ(Contents(path + ".corrupt.1"), "first");
    EXPECT_EQ(Contents(path + ".corrupt.2"), "second");
}

TEST(ProfileKeyFile, AKeyFileThatCantBeReadStopsTheStartAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    std::vector<Case> cases = {
        {"a folder in its place", [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    // Root reads any file whatever its mode, so the permission case only means something for a player.
    if (geteuid() != 0)
        cases.push_back({"no read permission", [](const std::string& p) {
                             // Mode 0200 leaves the owner write permission only, so reading fails
                             // although the file is there and holds a good key.
                             Write(p, kKey);
                             chmod(p.c_str(), 0200);
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir.File("profile.key");
        c.make(path);
        engine::LogCapture log;
        int backups = 0;
        // No value comes back, in contrast to an unusable text, which is replaced by a new key.
        EXPECT_FALSE(ProfileKeyFile::Obtain(path, [&] { ++backups; }).has_value());
        EXPECT_EQ(backups, 0);
        EXPECT_EQ(log.Count("[ProfileKeyFile]"), 1) << log.Text();
        EXPECT_TRUE(log.Contains("can't be read")) << log.Text();
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt.1"));
        chmod(path.c_str(), 0700);
    }
}

// The whole way through: the record enciphered with a key that is later damaged is still there to recover.
TEST(ProfileKeyFile, TheRecordOfAReplacedKeyIsBackedUp) {
    testsupport::Harness h;
    const std::string path = h.dataDir() + "/" + Consts::kProfileKeyFile;
    Write(path, kKey);
    auto backUp = [] { Pocketry::Old::ProfileData::BackUp(); };
    Pocketry::Old::ProfileData::keySource = [&] { return Consts::PDK(backUp); };
    Pocketry::Old::ProfileData saved;
    saved.currency = {7000, 70};
    ASSERT_TRUE(saved.Write());
    const std::string stored = h.prefs().GetString(Pocketry::Old::ProfileData::PREF_KEY);

    // The extra byte makes seventeen, so the file no longer counts as a key even though it begins
    // with the old one.
    Write(path, std::string(kKey) + "\xff");
    const auto key = Consts::PDK(backUp);
    ASSERT_TRUE(key.has_value());
    EXPECT_NE(*key, kKey);
    // The backup equals the stored text exactly, still enciphered with the old key.
    EXPECT_EQ(h.prefs().GetString(Pocketry::Old::ProfileData::BACKUP_KEY), stored);
    // The source is static and its lambda refers to the local backUp, so it must not outlive this
    // test.
    Pocketry::Old::ProfileData::keySource = nullptr;
}
