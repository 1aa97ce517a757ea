/*
 * Starts the built game twice on one fresh data folder and judges it by its exit code, its printed
 * output and the files it leaves. The first run must find no save, start the tutorial and make a
 * profile key; the second must find the save and reuse that key. The order matters, since the
 * second run's checks rest on what the first left in the folder.
 */
#include "PoolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The real program, as a new player starts it twice: the first run makes what a player's game is
// made of, the second finds it again.
TEST(PoolBoot, TwoRunsOnOneFreshFolderMakeTheSaveOnceAndReadItBack) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    const std::vector<std::string> args = {"--headless", "--frames", "400", "--data-dir", data};

    std::string first;
    ASSERT_EQ(apptest::RunPool(args, first), 0) << first;
    EXPECT_NE(first.find("[InitScene] version"), std::string::npos) << first;
    EXPECT_NE(first.find("first start here"), std::string::npos) << first;
    EXPECT_NE(first.find("[PlayerData] Already have save ? False"), std::string::npos)
        << "the shipped copy is put in place";
    EXPECT_NE(first.find("[InitScene] starting the tutorial"), std::string::npos) << first;
    EXPECT_NE(first.find("Load Game"), std::string::npos) << "a first start opens the tutorial match\n" << first;

    const std::string keyPath = data + "/profile.key";
    struct stat st {};
    ASSERT_EQ(stat(keyPath.c_str(), &st), 0) << "the first run makes the profile key";
    // The mask drops the file type bits from st_mode, leaving the permissions: read and write for
    // the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string key = ReadFile(keyPath);
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(first.find(key), std::string::npos) << "the key never reaches the output";

    std::string second;
    ASSERT_EQ(apptest::RunPool(args, second), 0) << second;
    EXPECT_NE(second.find("started here before"), std::string::npos) << "the booked version is read back\n" << second;
    EXPECT_EQ(second.find("first start here"), std::string::npos) << second;
    EXPECT_NE(second.find("[PlayerData] Already have save ? True"), std::string::npos) << second;
    EXPECT_EQ(ReadFile(keyPath), key) << "the kept key is used again";
    // The second run can exit 0 and still have had trouble with its save, so its output is
    // searched for these words too.
    for (const char* trouble : {"PDPK.bak", "can't be read", "corrupt", "did not load in time"})
        EXPECT_EQ(second.find(trouble), std::string::npos) << trouble << "\n" << second;
}

} // namespace
