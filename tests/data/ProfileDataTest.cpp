#include "data/ProfileData.h"
#include "data/LevelData.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/framework/SimpleAES.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Pocketry::Old::ProfileData;
using namespace Plimber::Game;

namespace {

constexpr const char* kKey = "k3y-for-tests-16";

class ProfileDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileData::keySource = [] { return std::string(kKey); };
        GameValues::ClearForTests();
        GameAchievements::ClearForTests();
    }
    void TearDown() override {
        ProfileData::keySource = nullptr;
        GameValues::ClearForTests();
        GameAchievements::ClearForTests();
    }
    std::string StoredJson() {
        Plimber::Encryption::SimpleAES aes(kKey, kKey);
        return aes.DecryptString(h.prefs().GetString("PDPK"));
    }
    testsupport::Harness h;
};

} // namespace

TEST_F(ProfileDataTest, FirstStartGivesDefaultsAndWritesNothing) {
    ProfileData p = ProfileData::Load();
    EXPECT_EQ(p.currency, (std::vector<int32_t>{250, 50}));
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.exp, 0u);
    EXPECT_EQ(p.tutorialStep, 0);
    EXPECT_EQ(p.completeTutorialStep, -1);
    EXPECT_FALSE(p.gvData.has_value());
    EXPECT_FALSE(h.prefs().HasKey("PDPK"));
}

TEST_F(ProfileDataTest, StoredFormIsDigitsInWholeBlocksWithMembersInOrder) {
    ProfileData p;
    p.exp = 3000000000u;
    p.chatData = {2, 5};
    ASSERT_TRUE(p.Write());
    const std::string stored = h.prefs().GetString("PDPK");
    EXPECT_EQ(stored.size() % 48, 0u);
    EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(StoredJson(), "{\"currency\":[250,50],\"chatData\":[2,5],\"equipedCue\":0,\"equipedChalk\":0,\"level\":1,"
                            "\"exp\":3000000000,\"careerLvl\":0,\"tutorialStep\":0,\"completeTutorialStep\":-1,"
                            "\"gvData\":[],\"achivementsData\":[],\"items\":[],\"levelsParameters\":[]}");
}

TEST_F(ProfileDataTest, SaveThenLoadGivesEveryFieldBack) {
    GameValues::DefineProperty("p_w", "c_tw", 0, GVOperationType::GreaterOrEqual, 1, 0);
    GameAchievements::DefineAchievement("a_1v", "First", "", 0, {"p_w"});
    GameValues::SetValue("c_tw", 3);
    GameAchievements::CheckCompleteAchievements();

    ProfileData p;
    p.currency = {1234, 56};
    p.chatData = {1};
    p.equipedChalk = 2;
    p.level = 100; // the top level: any experience total is in its range
    p.exp = 4000000000u;
    p.careerLvl = 9;
    p.tutorialStep = 4;
    p.completeTutorialStep = 3;
    p.gvData = GameValues::GetData();
    p.achivementsData = GameAchievements::GetData();
    ASSERT_TRUE(p.SaveItens({{"chalk", 3}, {"undo", 1}}));
    Korvane::Core::LevelData levels;
    levels.SetParameterValue(3, "stars", "2");
    ASSERT_TRUE(p.SaveLevels(levels.Serialize()));
    EXPECT_NE(StoredJson().find("\"gvData\":[{\"i\":\"c_tw\",\"v\":3}],\"achivementsData\":[{\"i\":\"a_1v\",\"a\":1}]"),
              std::string::npos);

    GameValues::ResetAllValues();
    GameAchievements::ResetAchievements();
    ProfileData q = ProfileData::Load();
    EXPECT_EQ(q.currency, p.currency);
    EXPECT_EQ(q.chatData, p.chatData);
    EXPECT_EQ(q.equipedChalk, 2);
    EXPECT_EQ(q.level, 100);
    EXPECT_EQ(q.exp, 4000000000u);
    EXPECT_EQ(q.careerLvl, 9);
    EXPECT_EQ(q.tutorialStep, 4);
    EXPECT_EQ(q.completeTutorialStep, 3);
    ASSERT_TRUE(q.items.has_value());
    ASSERT_EQ(q.items->size(), 2u); // the items written first survive the levels write
    EXPECT_EQ((*q.items)[0].name, "chalk");
    EXPECT_EQ((*q.items)[0].quantity, 3);
    Korvane::Core::LevelData back(&*q.levelsParameters);
    EXPECT_EQ(back.GetParameterValue<int>(3, "stars"), 2);
    GameValues::SetData(&*q.gvData);
    GameAchievements::SetData(&*q.achivementsData);
    EXPECT_EQ(GameValues::GetValue("c_tw"), 3);
    EXPECT_TRUE(GameAchievements::GetAchievements()[0]->achieved());
}

TEST_F(ProfileDataTest, UnreadableRecordsAreBackedUpBeforeAFreshStart) {
    ProfileData saved;
    saved.currency = {9999, 99};
    ASSERT_TRUE(saved.Write());
    const std::string good = h.prefs().GetString("PDPK");
    Plimber::Encryption::SimpleAES aes(kKey, kKey);
    struct Case {
        const char* name;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"damaged digits", good.substr(0, good.size() - 2) + "x9"},
        {"wrong length", good.substr(0, good.size() - 48 - 1)},
        {"not JSON", aes.EncryptToString("not json at all")},
        {"wrong member type", aes.EncryptToString("{\"currency\":\"lots\"}")},
        {"exp out of range", aes.EncryptToString("{\"exp\":-5}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.prefs().DeleteAll();
        h.prefs().SetString("PDPK", c.stored);
        engine::LogCapture log;
        ProfileData p = ProfileData::Load();
        EXPECT_EQ(p.currency, (std::vector<int32_t>{250, 50}));
        EXPECT_TRUE(log.Contains("[ProfileData] the saved profile can't be read"));
        EXPECT_EQ(h.prefs().GetString("PDPK.bak"), c.stored);
        EXPECT_EQ(log.Text().find(kKey), std::string::npos);
    }
    // A wrong key is the same failure, and a second bad text never replaces the first backup.
    h.prefs().DeleteAll();
    h.prefs().SetString("PDPK", good);
    ProfileData::keySource = [] { return std::string("another-key-16ch"); };
    ProfileData::Load();
    EXPECT_EQ(h.prefs().GetString("PDPK.bak"), good);
    h.prefs().SetString("PDPK", "123");
    ProfileData::Load();
    EXPECT_EQ(h.prefs().GetString("PDPK.bak"), good);
    EXPECT_EQ(h.prefs().GetString("PDPK.bak.2"), "123");
    // Without a key nothing is written at all.
    ProfileData::keySource = nullptr;
    h.prefs().SetString("PDPK", good);
    EXPECT_FALSE(saved.Write());
    EXPECT_EQ(h.prefs().GetString("PDPK"), good);
}

TEST_F(ProfileDataTest, EachBackupGetsAFreshNameAndOnlyTheNewestTenStay) {
    auto& prefs = h.prefs();
    engine::LogCapture log;
    for (int i = 1; i <= 12; ++i) {
        prefs.SetString("PDPK", "unreadable " + std::to_string(i));
        ProfileData::Load();
    }
    EXPECT_FALSE(prefs.HasKey("PDPK.bak"));
    EXPECT_FALSE(prefs.HasKey("PDPK.bak.2"));
    for (int i = 3; i <= 12; ++i)
        EXPECT_EQ(prefs.GetString(ProfileData::BackupKey(i)), "unreadable " + std::to_string(i)) << i;
    EXPECT_EQ(log.Count("dropped the old profile backup"), 2);
    // The same text unreadable again is not copied a second time.
    prefs.SetString("PDPK", "unreadable 12");
    ProfileData::Load();
    EXPECT_FALSE(prefs.HasKey("PDPK.bak.13"));

    // Backups from before the newest number was kept: the next one follows them.
    prefs.DeleteAll();
    for (int i = 1; i <= 9; ++i)
        prefs.SetString(ProfileData::BackupKey(i), "old " + std::to_string(i));
    prefs.SetString("PDPK", "new 10");
    ProfileData::Load();
    prefs.SetString("PDPK", "new 11");
    ProfileData::Load();
    EXPECT_EQ(prefs.GetString("PDPK.bak.9"), "old 9");
    EXPECT_EQ(prefs.GetString("PDPK.bak.10"), "new 10");
    EXPECT_EQ(prefs.GetString("PDPK.bak.11"), "new 11");
    EXPECT_FALSE(prefs.HasKey("PDPK.bak"));
    EXPECT_EQ(prefs.GetString("PDPK.bak.2"), "old 2");
}

TEST_F(ProfileDataTest, ValuesOutOfRangeAreClampedWithALogLine) {
    struct Case {
        const char* json;
        int32_t level;
        uint32_t exp;
        std::vector<int32_t> currency;
        int32_t career, tutorial, completed, item;
        const char* log; // "" when nothing is out of range
    };
    const Case cases[] = {
        {R"({"level":7,"exp":200,"currency":[5,6]})", 7, 200, {5, 6}, 0, 0, -1, 1, ""},
        {R"({"level":-2000000000,"exp":0})", 1, 0, {250, 50}, 0, 0, -1, 1, "saved level -2000000000"},
        {R"({"level":2000000000,"exp":4000000000})", 100, 4000000000u, {250, 50}, 0, 0, -1, 1, "saved level"},
        {R"({"level":5,"exp":3})", 5, 62, {250, 50}, 0, 0, -1, 1, "experience 3 is outside level 5"},
        {R"({"level":5,"exp":100000})", 5, 107, {250, 50}, 0, 0, -1, 1, "outside level 5"},
        {R"({"currency":[-100,7]})", 1, 0, {0, 7}, 0, 0, -1, 1, "balance -100"},
        {R"({"careerLvl":-3,"tutorialStep":-1,"completeTutorialStep":-9})", 1, 0, {250, 50}, 0, 0, -1, 1,
         "career level -3"},
        {R"({"items":[{"name":"chalk","quantity":-4}]})", 1, 0, {250, 50}, 0, 0, -1, 0, "item quantity -4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LogCapture log;
        std::string error;
        auto p = ProfileData::FromJson(c.json, error);
        ASSERT_TRUE(p.has_value()) << error;
        EXPECT_EQ(p->level, c.level);
        EXPECT_EQ(p->exp, c.exp);
        EXPECT_EQ(p->currency, c.currency);
        EXPECT_EQ(p->careerLvl, c.career);
        EXPECT_EQ(p->tutorialStep, c.tutorial);
        EXPECT_EQ(p->completeTutorialStep, c.completed);
        if (p->items) {
            EXPECT_EQ(p->items->at(0).quantity, c.item);
        }
        if (*c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        } else {
            EXPECT_FALSE(log.Contains("[ProfileData]")) << log.Text();
        }
    }
}

TEST(LevelData, ParametersByLevel) {
    Korvane::Core::LevelData d;
    d.SetParameterValue(3, "stars", "2");
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].name, "level-3");
    EXPECT_EQ(d.entries()[0].parameters, std::vector<std::string>{"stars:2"});
    EXPECT_EQ(d.GetParameterValue<int>(3, "stars"), 2);
    EXPECT_EQ(d.GetParameterValue<int>(4, "stars"), 0);
    d.SetParameterValue(3, "stars", "3");
    EXPECT_EQ(d.entries()[0].parameters, std::vector<std::string>{"stars:3"});
    d.SetParameterValue(3, "precision", "True");
    EXPECT_TRUE(d.GetParameterValue<bool>(3, "precision"));
    EXPECT_FALSE(d.GetParameterValue<bool>(4, "precision"));
    EXPECT_TRUE(d.HaveParameter(3, "tars")); // matching is anywhere in the element
    EXPECT_EQ(d.GetParameterIndex(3, "precision"), 1);
    EXPECT_EQ(d.GetParameterIndex(3, "feedback"), -1);

    // A set writes the first match, a read takes the last.
    std::vector<Korvane::Core::LevelData::Data> twice = {{"level-1", {"stars:1", "stars:5"}}};
    Korvane::Core::LevelData t(&twice);
    EXPECT_EQ(t.GetParameterValue<int>(1, "stars"), 5);
    t.SetParameterValue(1, "stars", "7");
    EXPECT_EQ(t.entries()[0].parameters, (std::vector<std::string>{"stars:7", "stars:5"}));
    EXPECT_EQ(t.GetParameterValue<int>(1, "stars"), 5);

    // Round trip through records; a value that doesn't convert reads 0.
    d.SetParameterValue(5, "feedback", "-1");
    d.SetParameterValue(6, "stars", "many");
    const auto records = d.Serialize();
    Korvane::Core::LevelData back = d.Deserialize(records);
    EXPECT_EQ(back.GetParameterValue<int>(5, "feedback"), -1);
    EXPECT_EQ(back.GetParameterValue<int>(6, "stars"), 0);
    EXPECT_EQ(back.Serialize().size(), 3u);
    EXPECT_TRUE(Korvane::Core::LevelData(nullptr).entries().empty());
}
