#include "EconomyFixture.h"

#include "data/EconomyHooks.h"
#include "data/GameMath.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Localization.h"

#include <chrono>
#include <limits>
#include <thread>
#include <vector>

using economytest::EconomyTest;
using Plimber::Game::GameValues;

namespace {

class ProfileTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        EconomyHooks::Get() = {};
        EconomyHooks::Get().currencySpend = [this](std::string_view, int amount, std::string_view item) {
            spends.push_back(std::string(item) + ":" + std::to_string(amount));
        };
        EconomyHooks::Get().currencyEarn = [this](std::string_view, int amount, std::string_view source) {
            earns.push_back(std::string(source) + ":" + std::to_string(amount));
        };
        profile().OnCurrencyUpdate.Add([this] { ++updates; });
        profile().OnCurrencyFail.Add([this](Currency c, int32_t amount) {
            fails.push_back(std::string(CurrencyName(c)) + ":" + std::to_string(amount));
        });
    }
    void TearDown() override {
        EconomyHooks::Get() = {};
        EconomyTest::TearDown();
    }
    std::vector<std::string> spends, earns, fails;
    int updates = 0;
};

TEST_F(ProfileTest, NewPlayerWallet) {
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250);
    EXPECT_EQ(profile().GetCurrency(Currency::Gem), 50);
    EXPECT_EQ(profile().level(), 1);
    EXPECT_EQ(profile().id(), "000-000-000");
}

TEST_F(ProfileTest, ChargesTable) {
    struct Case {
        Currency currency;
        int32_t amount;
        const char* tag;
        bool ok;
        int32_t gold, gems;
        const char* fail;  // the fail event, "" for none
        const char* spend; // the spend event, "" for none
    };
    // Run in order on one wallet (250 gold, 50 gems).
    const std::vector<Case> cases = {
        {Currency::Gold, 0, "ITEM", true, 250, 50, "", ""},
        {Currency::Gold, 250, "CUE_X", true, 0, 50, "", "CUE_X:250"},
        {Currency::Gold, 1, "ITEM", false, 0, 50, "Gold:1", ""},
        {Currency::Gem, 50, "", true, 0, 0, "", ""},
        {Currency::Gem, 1, "", false, 0, 0, "Gem:1", ""},
    };
    for (const auto& c : cases) {
        fails.clear();
        spends.clear();
        const int before = updates;
        EXPECT_EQ(profile().ChargeCurrency(c.currency, c.amount, false, c.tag), c.ok) << c.amount;
        EXPECT_EQ(profile().GetCurrency(Currency::Gold), c.gold);
        EXPECT_EQ(profile().GetCurrency(Currency::Gem), c.gems);
        EXPECT_EQ(fails, std::string(c.fail).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fail});
        EXPECT_EQ(spends,
                  std::string(c.spend).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.spend});
        EXPECT_EQ(updates - before, c.ok ? 1 : 0) << "a failed charge changes nothing";
    }
    EXPECT_TRUE(profile().HaveCurrency(Currency::Gold, 0));
    EXPECT_FALSE(profile().HaveCurrency(Currency::Gold, 1));
}

TEST_F(ProfileTest, ZeroChargeWithSaveStillSaves) {
    auto& prefs = engine::PreferenceStore::Current();
    ASSERT_FALSE(prefs.HasKey("PDPK"));
    EXPECT_TRUE(profile().ChargeCurrency(Currency::Gold, 0, true, "ITEM"));
    EXPECT_TRUE(prefs.HasKey("PDPK"));
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(spends.empty());
}

TEST_F(ProfileTest, AddCurrencyCountsGoldOnly) {
    profile().AddCurrency(Currency::Gem, 5, false, false, "", false);
    EXPECT_EQ(GameValues::GetValue("c_tw"), 0);
    EXPECT_EQ(profile().GetCurrency(Currency::Gem), 55);
    profile().AddCurrency(Currency::Gold, 5, false, false, Profile::CURRENCY_SOURCE_BUNDLE, false);
    EXPECT_EQ(GameValues::GetValue("c_tw"), 5);
    EXPECT_EQ(profile().totalGold(), 5);
    EXPECT_TRUE(earns.empty()) << "an empty tag sends no earn event";
    profile().AddCurrency(Currency::Gold, 10, false, false, Profile::CURRENCY_SOURCE_ENDLEVEL, false);
    EXPECT_EQ(earns, std::vector<std::string>{"ENDLEVEL:10"});
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 265);
    // The balance saturates instead of wrapping.
    profile().AddCurrency(Currency::Gold, std::numeric_limits<int32_t>::max(), false, false, "", false);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), std::numeric_limits<int32_t>::max());
}

TEST_F(ProfileTest, AddExpAcrossLevelsAndAtTheCap) {
    struct Case {
        int32_t level;
        uint32_t exp;
        int add;
        int gained;
        int32_t levelAfter;
    };
    const std::vector<Case> cases = {
        {1, 0, 3, 0, 1},                               // TargetExp(2) = 4
        {1, 0, 4, 1, 2},                               // exactly the next level
        {1, 0, 13, 2, 3},                              // two levels at once
        {98, GameMath::TargetExp(98), 600000, 2, 100}, // three levels' worth stops at 100
        {100, 500000, 1000, 0, 100},                   // at the cap nothing is gained
        {5, GameMath::TargetExp(5), -1000000, 0, 5},   // no wrap below zero
    };
    for (const auto& c : cases) {
        profile().level(c.level);
        profile().exp(c.exp);
        EXPECT_EQ(profile().AddExp(c.add), c.gained) << c.level << " + " << c.add;
        EXPECT_EQ(profile().level(), c.levelAfter);
    }
    EXPECT_EQ(profile().exp(), 0u);
    profile().level(98);
    profile().exp(GameMath::TargetExp(98));
    profile().AddExp(600000);
    EXPECT_EQ(profile().exp(), GameMath::TargetExp(98) + 600000u) << "the whole experience is kept";
    EXPECT_EQ(profile().targetExp(), profile().exp());
    EXPECT_FLOAT_EQ(profile().expPercent(), 1.0f);
    profile().level(2);
    profile().exp(4 + (13 - 4) / 2);
    EXPECT_FLOAT_EQ(profile().expPercent(), 4.0f / 9.0f);
    profile().level(0);
    profile().exp(0);
    EXPECT_GE(profile().expPercent(), 0.0f);
    EXPECT_LE(profile().expPercent(), 1.0f);
}

TEST_F(ProfileTest, RankKeysHaveTwoDigits) {
    EXPECT_EQ(Profile::RankKey(3), "RANK_03");
    EXPECT_EQ(Profile::RankKey(12), "RANK_12");
    engine::ui::Localization::Current().LoadFromText("key,en,fr,pt,es\nRANK_01,Rookie,a,b,c\nRANK_03,Shark,d,e,f\n");
    profile().level(1);
    EXPECT_EQ(profile().rank(), "Rookie");
    profile().level(40); // rank 3
    EXPECT_EQ(profile().rank(), "Shark");
}

TEST_F(ProfileTest, StatisticsFromCounters) {
    GameValues::SetValue("c_mv", 3);
    GameValues::SetValue("c_mp", 4);
    GameValues::SetValue("c_omp", 2);
    EXPECT_FLOAT_EQ(profile().offlineWinPercent(), 0.75f);
    EXPECT_FLOAT_EQ(profile().onlineWinPercent(), 0.0f);
    EXPECT_EQ(profile().totalMatchesPlayed(), 6);
}

TEST_F(ProfileTest, ChatPacksStopAtAnOwnedOne) {
    profile().AddChatPack(false, {2});
    auto& prefs = engine::PreferenceStore::Current();
    profile().AddChatPack(true, {4, 2, 7});
    EXPECT_TRUE(profile().HasChatPack(4));
    EXPECT_FALSE(profile().HasChatPack(7));
    EXPECT_FALSE(prefs.HasKey("PDPK")) << "stopping at an owned pack does not save";
}

TEST_F(ProfileTest, LevelParametersAndFeedbackOffWithoutAnEndpoint) {
    engine::LogCapture log;
    profile().SetLevelStars(3, 2);
    profile().SetLevelPrecision(3, true);
    profile().SetLevelFeedback(12, -1);
    EXPECT_EQ(profile().GetLevelStars(3), 2);
    EXPECT_TRUE(profile().GetLevelPrecision(3));
    EXPECT_FALSE(profile().GetLevelPrecision(4));
    EXPECT_EQ(profile().GetLevelFeedback(12), -1);
    EXPECT_EQ(engine::HttpClient::FormEncode(Profile::FeedbackForm(12, -1)),
              "usp=pp_url&entry.1164650684=12&entry.796375924=No&submit=Submit");
    EXPECT_EQ(engine::HttpClient::FormEncode(Profile::FeedbackForm(12, 1)),
              "usp=pp_url&entry.1164650684=12&entry.796375924=Yes&submit=Submit");
    auto* http = h.engine().FindService<engine::HttpClient>();
    EXPECT_TRUE(!http || http->Pending() == 0) << "no endpoint: nothing is sent";
    // A plain-http endpoint is refused too.
    engine::Settings::Get().Set(Profile::FEEDBACK_URL_SETTING, "http://feedback.invalid/form");
    profile().SetLevelFeedback(12, 1);
    engine::Settings::Get().Set(Profile::FEEDBACK_URL_SETTING, "");
    http = h.engine().FindService<engine::HttpClient>();
    EXPECT_TRUE(!http || http->Pending() == 0);
    EXPECT_TRUE(log.Contains("not https"));
}

TEST_F(ProfileTest, FeedbackLogNamesTheEndpointsHostOnly) {
    engine::LogCapture log;
    // A closed local port: the post fails at once and nothing leaves the machine.
    engine::Settings::Get().Set(Profile::FEEDBACK_URL_SETTING,
                                "https://user:secret-pass@127.0.0.1:1/secret-path/formResponse?token=secret-token");
    profile().SetLevelFeedback(12, 1);
    engine::Settings::Get().Set(Profile::FEEDBACK_URL_SETTING, "");
    auto* http = h.engine().FindService<engine::HttpClient>();
    ASSERT_NE(http, nullptr);
    for (int i = 0; i < 1000 && http->Pending() > 0; ++i) {
        h.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    h.StepFrames(2);
    EXPECT_TRUE(log.Contains("level feedback to 127.0.0.1:")) << log.Text();
    EXPECT_FALSE(log.Contains("secret")) << log.Text();
}

TEST_F(ProfileTest, EveryChangeSurvivesARestart) {
    profile().AddCurrency(Currency::Gold, 5000, false, false, "", false);
    ASSERT_TRUE(profile().ChargeCurrency(Currency::Gem, 20, false, ""));
    profile().level(7);
    profile().exp(200); // inside level 7
    profile().careerLevelsComplete(5);
    profile().tutorialStep(3);
    profile().AddChatPack(false, {1, 4});
    profile().SetLevelStars(5, 3);
    ASSERT_TRUE(ItemById("glove").Buy("pack2", "POWERUP-GLOVE"));
    profile().EquipedChalk(catalogue.chalks[0].get());
    ASSERT_TRUE(player().PurchaseCue("cue_maple", 900, Currency::Gold, 1, true));
    player().ChangeCardCueValue("cue_maple", 3, false);
    ASSERT_TRUE(Cue("cue_maple").Upgrade(-1));
    player().ChangeCardCueValue("cue_oak", 4, false);
    ASSERT_TRUE(profile().SaveData());
    const auto gold = profile().GetCurrency(Currency::Gold);
    const auto totalGold = profile().totalGold();
    const auto gloves = ItemById("glove").Quantity();

    Restart();
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), gold);
    EXPECT_EQ(profile().GetCurrency(Currency::Gem), 30);
    EXPECT_EQ(profile().level(), 7);
    EXPECT_EQ(profile().exp(), 200u);
    EXPECT_EQ(profile().careerLevelsComplete(), 5);
    EXPECT_EQ(profile().tutorialStep(), 3);
    EXPECT_TRUE(profile().HasChatPack(4));
    EXPECT_EQ(profile().GetLevelStars(5), 3);
    EXPECT_EQ(profile().totalGold(), totalGold);
    EXPECT_EQ(ItemById("glove").Quantity(), gloves);
    EXPECT_EQ(gloves, 5);
    EXPECT_TRUE(Cue("cue_maple").IsUnlocked());
    EXPECT_TRUE(Cue("cue_maple").IsEquiped());
    EXPECT_EQ(Cue("cue_maple").Level(), 2);
    EXPECT_EQ(Cue("cue_maple").Cards(), 0);
    EXPECT_EQ(profile().equipedCue()->ID, "cue_maple");
    EXPECT_EQ(Cue("cue_oak").Cards(), 4);
}

TEST_F(ProfileTest, ResetGoesBackToANewPlayerInMemoryToo) {
    profile().AddCurrency(Currency::Gold, 500, false, false, "", false);
    profile().AddChatPack(false, {3});
    profile().ItemInventory().Set("POWERUP-GLOVE", 9);
    profile().SetLevelStars(2, 3);
    ASSERT_TRUE(player().PurchaseCue("cue_maple", 0, Currency::Gold, 1, true));
    ASSERT_TRUE(profile().SaveData());
    engine::PreferenceStore::Current().SetInt("quality", 2);

    profile().ResetData();
    auto& prefs = engine::PreferenceStore::Current();
    EXPECT_FALSE(prefs.HasKey("PDPK"));
    EXPECT_FALSE(prefs.HasKey("quality"));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250);
    EXPECT_EQ(profile().GetCurrency(Currency::Gem), 50);
    EXPECT_EQ(GameValues::GetValue("c_tw"), 0);
    EXPECT_FALSE(profile().HasChatPack(3));
    EXPECT_EQ(profile().ItemInventory().Get("POWERUP-GLOVE"), 0);
    EXPECT_EQ(profile().GetLevelStars(2), 0);
    EXPECT_FALSE(Cue("cue_maple").IsUnlocked());
    EXPECT_EQ(player().EquippedCue, "cue_starter");
    // A save after the reset writes the new player, not the old progress.
    ASSERT_TRUE(profile().SaveData());
    Restart();
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250);
    EXPECT_FALSE(profile().HasChatPack(3));
}

TEST_F(ProfileTest, SaveBeforeLoadKeepsTheStoredRecord) {
    ASSERT_TRUE(profile().ChargeCurrency(Currency::Gold, 50, true, ""));
    const std::string stored = engine::PreferenceStore::Current().GetString("PDPK");
    h.engine().DestroyAll();
    Profile& fresh = Profile::instance();
    EXPECT_FALSE(fresh.SaveData());
    EXPECT_EQ(engine::PreferenceStore::Current().GetString("PDPK"), stored);
}

TEST_F(ProfileTest, ResetWhilePlayerSavesAreQueuedKeepsTheShippedRows) {
    ASSERT_TRUE(player().PurchaseCue("cue_maple", 0, Currency::Gold, 1, true));
    for (int i = 0; i < 3000; ++i)
        playerStore->Add("padding", "e" + std::to_string(i), "v", int32_t{i});
    playerStore->SaveAsync();
    playerStore->SaveAsync(); // one in flight, one queued behind it

    profile().ResetData();
    EXPECT_FALSE(Cue("cue_maple").IsUnlocked());
    Restart();
    EXPECT_FALSE(Cue("cue_maple").IsUnlocked());
    EXPECT_FALSE(playerStore->TableExists("padding"));
}

} // namespace
