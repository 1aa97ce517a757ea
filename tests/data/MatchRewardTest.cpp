/*
 * Checks the rewards of a match: the gold and experience taken from a casino, the random draws
 * over its cues and how a reward is copied. Init makes one draw for each of three rarities from
 * the casino's cues, and a booster draw can be added afterwards. The last tests cover the casino's
 * own values, read from its table row, and the career card that passes a casino on to its details
 * and reward.
 */
#include "data/MatchReward.h"
#include "CatalogueTestTables.h"
#include "data/Booster.h"
#include "data/CasinoData.h"
#include "data/CueData.h"
#include "data/MatchCardData.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

CueData MakeCue(const char* id, const char* rarity) {
    CueData cue;
    cue.ID = id;
    cue.Rarity = rarity;
    return cue;
}

class MatchRewardTest : public cataloguetest::TablesTest {
protected:
    // Casinos hold pointers into this vector, so it must not grow or be reassigned while a test
    // uses them.
    std::vector<CueData> cues = {MakeCue("c1", "common"), MakeCue("r1", "rare"), MakeCue("c2", "common"),
                                 MakeCue("l1", "legendary"), MakeCue("d1", "default")};
    // Reward 75, stake 50 and experience 45, which the rewards below repeat.
    CasinoData casino{"hall", "", "", "", "", 75, 50, 45, 0, 10};

    void UseCues(std::initializer_list<size_t> which) {
        casino.CasinoCues.clear();
        for (size_t i : which)
            casino.CasinoCues.push_back(&cues[i]);
    }
};

TEST_F(MatchRewardTest, CareerRewardDrawsOncePerRarityOverTheCasinosCues) {
    UseCues({0, 2});
    MatchReward reward;
    reward.Init(casino, "3");
    EXPECT_EQ(reward.XP(), 45);
    EXPECT_EQ(reward.GoldReward(), 75);
    const auto& draws = reward.RandomReward->models();
    // A rarity without cues still gets its draw, with an empty list and its usual chance, so the
    // number and order of draws do not depend on the casino.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].first, "common");
    EXPECT_EQ(draws[0].second.Itens(), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_FLOAT_EQ(draws[0].second.Chance(), 80.0f);
    EXPECT_EQ(draws[1].first, "rare");
    EXPECT_TRUE(draws[1].second.Itens().empty());
    EXPECT_FLOAT_EQ(draws[1].second.Chance(), 50.0f);
    EXPECT_EQ(draws[2].first, "legendary");
    EXPECT_TRUE(draws[2].second.Itens().empty());
    EXPECT_FLOAT_EQ(draws[2].second.Chance(), 25.0f);
}

TEST_F(MatchRewardTest, BoosterDrawHoldsOnlyTheLastBoosterAndInitDropsIt) {
    UseCues({0, 1, 3});
    Booster ghost, glove;
    ghost.id = "ghost_shot";
    glove.id = "glove";
    MatchReward reward;
    reward.Init(casino, "1");
    reward.SetBoosterReward(ghost);
    reward.SetBoosterReward(glove);
    const RandomModel* boosters = reward.RandomReward->Find("boosters");
    ASSERT_NE(boosters, nullptr);
    EXPECT_EQ(boosters->Itens(), std::vector<std::string>{"glove"});
    EXPECT_FLOAT_EQ(boosters->Chance(), 80.0f);
    // Three rarities and the booster draw. Init starts the draws afresh, so a booster has to be
    // set again after each Init.
    EXPECT_EQ(reward.RandomReward->size(), 4u);
    reward.Init(casino, "1");
    EXPECT_EQ(reward.RandomReward->Find("boosters"), nullptr);
    EXPECT_EQ(reward.RandomReward->size(), 3u);
}

TEST_F(MatchRewardTest, FetchingARarityTwiceAppendsToItsDraw) {
    UseCues({0, 2});
    MatchReward reward;
    // Called directly, without Init to clear the draws, each fetch adds the casino's cues once
    // more.
    reward.FetchRewardsFromCasino(casino, "common");
    reward.FetchRewardsFromCasino(casino, "common");
    EXPECT_EQ(reward.RandomReward->Find("common")->Itens(), (std::vector<std::string>{"c1", "c2", "c1", "c2"}));
}

TEST_F(MatchRewardTest, ChancesByExactKey) {
    const std::vector<std::pair<const char*, float>> cases = {
        {"common", 80}, {"boosters", 80}, {"rare", 50}, {"legendary", 25}, {"Common", 10}, {"default", 10}, {"", 10}};
    for (const auto& [key, chance] : cases)
        EXPECT_FLOAT_EQ(MatchReward::GetChance(key), chance) << key;
}

TEST_F(MatchRewardTest, ReplayRewardSharesItsItemsAndDraws) {
    UseCues({0});
    MatchReward reward;
    reward.Init(casino, "1");
    reward.LastRewards = {"c1"};
    const MatchReward copy(reward);
    // Both are pointers, so the copy uses the very objects of the original and a change to them
    // shows in both. The rewards last given stay behind.
    EXPECT_EQ(copy.RandomReward, reward.RandomReward);
    EXPECT_EQ(copy.itemReward, reward.itemReward);
    EXPECT_EQ(copy.XP(), 45);
    EXPECT_TRUE(copy.LastRewards.empty());
}

TEST_F(MatchRewardTest, SeededDrawsGiveOnlyCuesOfTheDrawnRarity) {
    UseCues({0, 1, 2, 3, 4});
    MatchReward reward;
    reward.Init(casino, "1");
    std::map<std::string, std::string> rarityOf;
    for (const CueData& c : cues)
        rarityOf[c.ID] = c.Rarity;
    engine::Random random(7);
    std::map<std::string, int> hits;
    // The spread of a rate over 2000 draws is widest at a chance of one half, about 0.011, so the
    // 0.05 allowed below is more than four times that.
    const int draws = 2000;
    for (int i = 0; i < draws; ++i)
        for (const char* key : {"common", "rare", "legendary"}) {
            const std::string id = reward.RandomReward->GetRandomReward(key, random);
            // An empty id means the draw gave nothing, which counts as a miss in the rates below.
            if (id.empty()) continue;
            EXPECT_EQ(rarityOf[id], key);
            ++hits[key];
        }
    // Roughly the draw's chance: 80, 50 and 25 in a hundred.
    EXPECT_NEAR(hits["common"] / double(draws), 0.80, 0.05);
    EXPECT_NEAR(hits["rare"] / double(draws), 0.50, 0.05);
    EXPECT_NEAR(hits["legendary"] / double(draws), 0.25, 0.05);

    // Two generators with one seed must give the same cues step by step, so a draw may use no
    // other source of chance.
    engine::Random a(99), b(99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(reward.RandomReward->GetRandomReward("common", a), reward.RandomReward->GetRandomReward("common", b));
}

TEST_F(MatchRewardTest, CasinoValuesFromItsRowRoundHalvesToEven) {
    // The expected rewards match one and a half times the stake: 25 gives 37.5 and so 38, 35 gives
    // 52.5 and so 52. Experience of 30.5 becomes 30 and 31.5 becomes 32, and 9.5 stages become 10.
    Import("casinos", "DB_FIELD_NAMES,stages,cost_per_stage,xp_per_stage\n"
                      "DB_FIELD_TYPES,FloatType,FloatType,FloatType\n"
                      "a,10,25,30.5\nb,9.5,35,31.5\n");
    CasinoData a("a", "", "", "", "", 0, 0, 0, 0, 0);
    a.Init(20, {&cues[0]});
    EXPECT_EQ(a.Cost(), 25);
    EXPECT_EQ(a.Reward(), 38);
    EXPECT_EQ(a.XP(), 30);
    // The first argument of Init is the level the casino starts from; its 10 stages are added to
    // give 30.
    EXPECT_EQ(a.MinLevel(), 20);
    EXPECT_EQ(a.MaxLevel(), 30);
    EXPECT_EQ(a.TotalLevels(), 10);
    CasinoData b("b", "", "", "", "", 0, 0, 0, 0, 0);
    b.Init(0, {});
    EXPECT_EQ(b.Reward(), 52);
    EXPECT_EQ(b.XP(), 32);
    EXPECT_EQ(b.MaxLevel(), 10);
}

TEST_F(MatchRewardTest, CasinoWithoutARowKeepsItsAuthoredValuesButTakesItsCues) {
    CasinoData c("nowhere", "logo", "", "", "", 90, 60, 40, 3, 8);
    c.Init(12, {&cues[0], &cues[1]});
    EXPECT_EQ(c.Cost(), 60);
    EXPECT_EQ(c.Reward(), 90);
    EXPECT_EQ(c.XP(), 40);
    // Without a row the starting level 12 passed to Init is ignored too, and the authored range of
    // 3 to 8 stays.
    EXPECT_EQ(c.MinLevel(), 3);
    EXPECT_EQ(c.MaxLevel(), 8);
    EXPECT_EQ(c.CasinoCues.size(), 2u);
}

TEST_F(MatchRewardTest, CareerCardTakesTitleDetailsAndRewardFromItsCasino) {
    Import("levels", "DB_FIELD_NAMES,rule\nDB_FIELD_TYPES,StringType\n7,Standard\n");
    UseCues({1});
    // The copy is made after UseCues so that it includes the rare cue. It copies pointers, so the
    // cues still belong to the fixture.
    auto hall = std::make_shared<CasinoData>(casino);
    MatchCardData card;
    card.Init(hall, "7");
    // The row key serves as the level number in the title.
    EXPECT_EQ(card.Title(), "Level 7");
    EXPECT_EQ(card.details().rule(), GameRule::Standard);
    EXPECT_EQ(card.details().Cost(), 50);
    EXPECT_EQ(card.rewards().GoldReward(), 75);
    EXPECT_EQ(card.rewards().RandomReward->Find("rare")->Itens(), std::vector<std::string>{"r1"});
    EXPECT_EQ(card.Color(), engine::Color::Black());
}

} // namespace
