/*
 * Checks that game data is read from a JSON file and partly overwritten, and that the directory
 * helpers copy, count and compare files. Both tests work on real files below a TempDir, written
 * with Write. The data test also points the engine-wide assets path at that directory, so the
 * order matters: set the path, write the file, register the type, and then ask for the data.
 */
#include "foundation/framework/GameDataManager.h"
#include "engine/core/Application.h"
#include "foundation/framework/IOUtilities.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

struct TuningData : Plimber::AbsGameData {
    int speed = 1;
    std::string label = "none";
    const char* ClassName() const override { return "TuningData"; }
    std::string ToJson(bool pretty) const override {
        // An indent of -1 gives a single line, while 2 puts each field on its own line.
        return nlohmann::json{{"speed", speed}, {"label", label}}.dump(pretty ? 2 : -1);
    }
    void FromJson(const std::string& json) override {
        // Parsing with exceptions off turns bad text into a value that is not an object, so the
        // fields keep what they had.
        const auto j = nlohmann::json::parse(json, nullptr, false);
        if (!j.is_object()) return;
        // A field that is missing or of the wrong type is skipped. This is what lets a partial
        // JSON change label and leave speed alone.
        if (j.contains("speed") && j["speed"].is_number_integer()) speed = j["speed"].get<int>();
        if (j.contains("label") && j["label"].is_string()) label = j["label"].get<std::string>();
    }
};
// This type is not registered, so asking the manager for it must throw.
struct Unloaded : TuningData {
    const char* ClassName() const override { return "Unloaded"; }
};

void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // code under test opens the file.
    std::ofstream(path) << text;
}

} // namespace

TEST(GameDataManager, LoadsOnceAndOverwritesOnlyGivenFields) {
    testsupport::TempDir assets;
    // Kept so that the process-wide path can be put back at the end.
    const std::string old = engine::ApplicationInfo::Get().assetsPath;
    engine::ApplicationInfo::Get().assetsPath = assets.path();
    Write(assets.File("GameData/TuningData.json"), R"({"speed": 4, "label": "fast"})");
    Plimber::Game::GameDataManager::RegisterType<TuningData>();
    auto& data = Plimber::Game::GameDataManager::GetDataBase<TuningData>(); // loads on first use
    EXPECT_EQ(data.speed, 4);
    // The earlier reference sees the change, so the loaded object is updated in place: label
    // becomes "slow" and speed stays 4.
    Plimber::Game::GameDataManager::OverwriteDataFromJson<TuningData>(R"({"label": "slow"})");
    EXPECT_EQ(data.speed, 4);
    EXPECT_EQ(data.label, "slow");
    EXPECT_NE(data.ToJson(true).find("\n"), std::string::npos);
    EXPECT_THROW(Plimber::Game::GameDataManager::GetDataBase<Unloaded>(), std::out_of_range);
    engine::ApplicationInfo::Get().assetsPath = old;
}

TEST(IOUtilities, CopyCountCompare) {
    testsupport::TempDir dir;
    Write(dir.File("a/x.csv"), "1");
    Write(dir.File("a/y.meta"), "2");
    Write(dir.File("a/sub/z.csv"), "3");
    Write(dir.File("b/x.csv"), "old");
    // The extension matches with its dot, and the blank after the comma in the list does no harm.
    EXPECT_TRUE(Plimber::IOUtilities::CheckExtensionCSV(".meta", "png, meta"));
    EXPECT_FALSE(Plimber::IOUtilities::CheckExtensionCSV(".csv", "png, meta"));
    int existing = 0;
    Plimber::IOUtilities::DirectoryCopy(dir.File("a"), dir.File("b"), true, "meta", false,
                                        [&](bool, const std::string&) { ++existing; });
    // Just x.csv was already in b. It is reported through the callback and, with overwriting off,
    // keeps its text "old".
    EXPECT_EQ(existing, 1);
    std::ifstream kept(dir.File("b/x.csv"));
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "old");
    EXPECT_FALSE(std::filesystem::exists(dir.File("b/y.meta")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("b/sub/z.csv")));
    // The count goes into sub and finds x.csv and z.csv. The next one stays at the top level and
    // leaves out meta, so x.csv alone remains.
    EXPECT_EQ(Plimber::IOUtilities::FilesCount(dir.File("a"), "csv", true), 2);
    EXPECT_EQ(Plimber::IOUtilities::FilesCount(dir.File("a"), "", false, "meta"), 1);
    std::vector<std::string> onlyA, onlyB;
    Plimber::IOUtilities::CompareDirectories(dir.File("a"), dir.File("b"), onlyA, onlyB);
    // Names are compared, not contents: x.csv differs between the two directories yet appears in
    // neither list.
    EXPECT_EQ(onlyA, std::vector<std::string>{"y.meta"});
    EXPECT_TRUE(onlyB.empty());
    EXPECT_THROW(Plimber::IOUtilities::DirectoryCopy(dir.File("nope"), dir.File("c"), false, "", false),
                 std::runtime_error);
}
