/*
 * Checks how GameDataBase turns tables and authored objects into level cards, casino ranges, cue
 * lists, bundle offers and stat bounds. A test first imports small tables and adds authored
 * casinos, cards or items, and then calls Init or InitBundles, which read what is there at that
 * moment. Most of the expectations are about borders: too many or too few levels, missing rows,
 * gaps, ties and empty lists. LoadDataBase is tested apart from the fixture, with two stores of
 * its own bound to the environment.
 */
#include "data/GameDataBase.h"
#include "CatalogueTestTables.h"
#include "data/DataEnvironment.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using cataloguetest::TablesTest;

class GameDataBaseTest : public TablesTest {
protected:
    // Adds both halves of a casino: a table row with 10 stages at a cost of 25, and an authored
    // object whose range and cost are all 0. Numbers other than 0 after Init therefore come from
    // the row.
    void Casinos(std::initializer_list<const char*> ids) {
        std::string text = "DB_FIELD_NAMES,stages,cost_per_stage,xp_per_stage\n"
                           "DB_FIELD_TYPES,FloatType,FloatType,FloatType\n";
        for (const char* id : ids) {
            text += std::string(id) + ",10,25,30\n";
            db.casinos.push_back(std::make_shared<CasinoData>(id, "", "", "", "", 0, 0, 0, 0, 0));
        }
        Import("casinos", text);
    }
    // cue_a belongs to no casino, cue_b and cue_d to "first" and cue_c to "second".
    void Cues() {
        Import("cues", "DB_FIELD_NAMES,rarity,casino\nDB_FIELD_TYPES,StringType,StringType\n"
                       "cue_a,default,\ncue_b,common,first\ncue_c,rare,second\ncue_d,common,first\n");
    }
    // The lower level belongs to the casino and the upper one doesn't: with 0 to 10 and 10 to 20,
    // level 10 is the second casino's.
    std::pair<int, int> Range(size_t casino) const {
        return {db.casinos[casino]->MinLevel(), db.casinos[casino]->MaxLevel()};
    }

    GameDataBase db;
};

TEST_F(GameDataBaseTest, TheLastCasinoTakesTheLevelsLeftOver) {
    Casinos({"first", "second", "third"});
    // Three casinos of 10 stages cover 30 of the 35 levels, so cards 30 to 34 are the ones left
    // over.
    Levels(35);
    db.Init();
    EXPECT_EQ(Range(0), std::make_pair(0, 10));
    EXPECT_EQ(Range(1), std::make_pair(10, 20));
    // Its own row says 10 stages; the cards still run to the last level key.
    EXPECT_EQ(Range(2), std::make_pair(20, 30));
    ASSERT_EQ(db.m_carreerMatchData.size(), 35u);
    for (int j = 0; j < 35; ++j) {
        const auto& casino = db.m_carreerMatchData[static_cast<size_t>(j)]->details().Casino();
        ASSERT_TRUE(casino) << j;
        EXPECT_EQ(casino->ID(), j < 10 ? "first" : j < 20 ? "second" : "third") << j;
        // Titles count from 1 while the cards count from 0.
        EXPECT_EQ(db.m_carreerMatchData[static_cast<size_t>(j)]->Title(), "Level " + std::to_string(j + 1));
    }
}

TEST_F(GameDataBaseTest, CardsStopAtTheLastLevelKey) {
    Casinos({"first", "second", "third"});
    Levels(25);
    db.Init();
    // The third casino's range would reach 30, but there are only 25 level keys, so it gets cards
    // 20 to 24.
    ASSERT_EQ(db.m_carreerMatchData.size(), 25u);
    EXPECT_EQ(db.m_carreerMatchData[24]->details().Casino()->ID(), "third");
    EXPECT_EQ(db.m_carreerMatchData[20]->details().Casino()->ID(), "third");
    EXPECT_EQ(db.m_carreerMatchData[19]->details().Casino()->ID(), "second");
}

TEST_F(GameDataBaseTest, AuthoredCardsAreReinitialisedAndTheRestCreated) {
    Casinos({"first", "second", "third"});
    Levels(30);
    // Plain pointers, kept to show later that Init reuses the very same card objects. The
    // database's list keeps them alive.
    std::vector<MatchCardData*> authored;
    for (int i = 0; i < 12; ++i) {
        auto card = std::make_shared<MatchCardData>();
        card->details().ballsFormation().templateName = "Authored";
        db.m_carreerMatchData.push_back(card);
        authored.push_back(card.get());
    }
    db.Init();
    ASSERT_EQ(db.m_carreerMatchData.size(), 30u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(db.m_carreerMatchData[i].get(), authored[i]);
        EXPECT_EQ(db.m_carreerMatchData[i]->Title(), "Level " + std::to_string(i + 1));
    }
    for (size_t i = 12; i < 30; ++i) {
        const MatchDetails& d = db.m_carreerMatchData[i]->details();
        // A created card gets the default formation, so the level's hints have somewhere to go.
        EXPECT_EQ(d.ballsFormation().templateName, BallsFormation::DEFAULT_TEMPLATE);
        EXPECT_EQ(d.rule(), GameRule::Solo);
        // The cost comes from the row of the casino the card falls into.
        EXPECT_EQ(d.Cost(), 25);
    }
}

TEST_F(GameDataBaseTest, ACasinoWithoutARowKeepsItsAuthoredRangeEvenPastAGap) {
    Casinos({"first"});
    // There is no row for this one, so it stays at 15 to 18 instead of starting at 10, where
    // "first" ends. That leaves levels 10 to 14 without a casino.
    db.casinos.push_back(std::make_shared<CasinoData>("unlisted", "", "", "", "", 0, 40, 0, 15, 18));
    Levels(20);
    db.Init();
    EXPECT_EQ(Range(1), std::make_pair(15, 18));
    ASSERT_EQ(db.m_carreerMatchData.size(), 20u);
    // A card in the gap is still created, so code that reads its casino has to expect null.
    EXPECT_EQ(db.m_carreerMatchData[12]->details().Casino(), nullptr);
    // The last casino takes the rest.
    for (size_t j = 15; j < 20; ++j)
        EXPECT_EQ(db.m_carreerMatchData[j]->details().Casino()->ID(), "unlisted") << j;
    // With no row to replace it, the authored cost of 40 reaches the card.
    EXPECT_EQ(db.m_carreerMatchData[16]->details().Cost(), 40);
}

TEST_F(GameDataBaseTest, CasinosGetTheirCuesAndTheCueLookUps) {
    Casinos({"first", "second"});
    Levels(20);
    Cues();
    db.Init();
    ASSERT_EQ(db.Cues.size(), 4u);
    // Index is one more than the position in the list, while GetCueIndex below returns the
    // position itself.
    for (size_t p = 0; p < db.Cues.size(); ++p)
        EXPECT_EQ(db.Cues[p]->Index, static_cast<int>(p + 1));
    ASSERT_EQ(db.casinos[0]->CasinoCues.size(), 2u);
    // A casino's cues keep the table order, so cue_d follows cue_b.
    EXPECT_EQ(db.casinos[0]->CasinoCues[1]->ID, "cue_d");
    EXPECT_EQ(db.GetCueIndex(db.Cues[2].get()), 2);
    CueData elsewhere;
    // The search compares pointers, and a cue that isn't in the list gives -1.
    EXPECT_EQ(db.GetCueIndex(&elsewhere), -1);

    CueData* first = db.Cues[0].get();
    // The valid positions are 0 to 3. One past the end and -1 both fall back to the first cue.
    EXPECT_EQ(db.GetCueByIndex(4), first);
    EXPECT_EQ(db.GetCueByIndex(-1), first);
    EXPECT_EQ(db.GetCueByIndex(3)->ID, "cue_d");
    {
        // Its own block, so this capture ends before the next one starts. An empty id gives the
        // default cue without a message, while an unknown id gives the same cue and logs it.
        engine::LogCapture log;
        EXPECT_EQ(db.GetCueByID(""), first);
        EXPECT_EQ(db.GetCueByID("cue_c")->ID, "cue_c");
        EXPECT_FALSE(log.Contains("Can't find"));
    }
    engine::LogCapture log;
    EXPECT_EQ(db.GetCueByID("cue_zzz"), first);
    EXPECT_TRUE(log.Contains("Can't find cue_zzz will return default"));
}

// Init isn't called here and the lists are empty. The fall back to the first cue has nothing to
// return, so the look-ups answer null.
TEST_F(GameDataBaseTest, EmptyCueListLooksUpNothing) {
    EXPECT_EQ(db.GetCueByIndex(0), nullptr);
    EXPECT_EQ(db.GetCueByID("any"), nullptr);
    EXPECT_EQ(db.GetItem("CHALK-DEFAULT"), nullptr);
    EXPECT_EQ(db.GetMPDetailsByIndex(1), nullptr);
    EXPECT_EQ(db.GetAudioFX("Ball"), nullptr);
}

TEST_F(GameDataBaseTest, BundleOffersSortByOrderAndKeepTableOrderOnTies) {
    // By order the offers read 0, 2, 5, 7, 7. "store" has order 1 but another type, so it drops
    // out, and the two sevens stay as the table has them.
    Import("bundles", "DB_FIELD_NAMES,offer_type,order\nDB_FIELD_TYPES,StringType,IntType\n"
                      "late,offer,5\nstore,store,1\nearly,offer,2\ntie_a,offer,7\ntie_b,offer,7\n"
                      "unordered,offer,\nuntyped,,0\n");
    db.InitBundles();
    // A row without "order" reads 0 and comes first; one without "offer_type" is no offer.
    EXPECT_EQ(db.BundleOffers, (std::vector<std::string>{"unordered", "early", "late", "tie_a", "tie_b"}));
}

TEST_F(GameDataBaseTest, CueStatBoundsComeFromLegendaryAtTopAndCommonAtZero) {
    // The gain's column name ends in a space, which the quotes keep. The expected 7 + 0.3 x 10 =
    // 10 only comes out if Init finds the gain under that header.
    Import("cue_stats", "DB_FIELD_NAMES,max_level,base_power,\"inc_power \"\n"
                        "DB_FIELD_TYPES,FloatType,FloatType,FloatType\n"
                        "legendary,10,7,0.3\ncommon,6,6,0.5\n");
    db.Init();
    EXPECT_FLOAT_EQ(Korvane::Core::DataEnvironment::Get().MaxStats.power, 7.0f + 0.3f * 10.0f);
    // The lower bound is the common base at level 0, so its gain of 0.5 adds nothing.
    EXPECT_FLOAT_EQ(Korvane::Core::DataEnvironment::Get().MinStats.power, 6.0f);
}

TEST_F(GameDataBaseTest, NoCommonRowKeepsTheLowerBound) {
    Import("cue_stats", "DB_FIELD_NAMES,max_level,base_power\nDB_FIELD_TYPES,FloatType,FloatType\nlegendary,10,7\n");
    // Four different values, so that a bound reset to 0 or filled from the legendary row would
    // show.
    Korvane::Core::DataEnvironment::Get().MinStats = CueStats::Stats(1.5f, 2.5f, 3.5f, 4.5f);
    db.Init();
    EXPECT_EQ(Korvane::Core::DataEnvironment::Get().MinStats, CueStats::Stats(1.5f, 2.5f, 3.5f, 4.5f));
}

TEST_F(GameDataBaseTest, ItemsAreChalksThenBoostersThenPacksAndInitialisedFromTheirRows) {
    Import("boosters", "DB_FIELD_NAMES,pack1_amount,pack1_chips\nDB_FIELD_TYPES,FloatType,FloatType\n"
                       "ghost_shot,5,500\n");
    auto chalk = std::make_shared<Chalk>();
    chalk->name = "CHALK-A";
    auto ghost = std::make_shared<Booster>("POWERUP-GHOST", Costs(), 99, "", "");
    // The row is found by this id, not by the name, which GetItem uses further down.
    ghost->id = "ghost_shot";
    auto pack = std::make_shared<Item>("ITEM-X", Costs());
    db.chalks.push_back(chalk);
    db.boosters.push_back(ghost);
    db.internalPacks.push_back(pack);
    db.Init();
    // Compared by address: the list points at the authored items themselves, not at copies.
    EXPECT_EQ(db.Itens(), (std::vector<Item*>{chalk.get(), ghost.get(), pack.get()}));
    EXPECT_EQ(db.GetItem("POWERUP-GHOST"), ghost.get());
    ASSERT_TRUE(ghost->GetPack("pack1").has_value());
    EXPECT_EQ(ghost->GetPack("pack1")->Value(), 500);
}

} // namespace

namespace {

TEST(LoadDataBase, TheShippedAssetOnceWithTheStoresStartUpBound) {
    engine::DataTableStore game, player;
    Korvane::Core::DataEnvironment::Get().GameData = &game;
    Korvane::Core::DataEnvironment::Get().PlayerData = &player;
    const int tables = Consts::tablesCount;
    // Set to 0 so that the count checked below can only come from this load.
    Consts::tablesCount = 0;
    GameDataBase* asset = GameDataBase::LoadDataBase();
    ASSERT_NE(asset, nullptr);
    // The second call returns the object of the first and doesn't build another.
    EXPECT_EQ(GameDataBase::LoadDataBase(), asset);
    EXPECT_EQ(Consts::tablesCount, static_cast<int>(asset->m_tables.size()));
    EXPECT_GE(Consts::tablesCount, 3);
    // Loading must not replace the stores already bound; the asset's own two are reached through
    // its accessors.
    EXPECT_EQ(Korvane::Core::DataEnvironment::Get().GameData, &game);
    EXPECT_EQ(Korvane::Core::DataEnvironment::Get().PlayerData, &player);
    EXPECT_EQ(asset->GameData()->fileName(), "gamedata.db");
    EXPECT_EQ(asset->PlayerData()->fileName(), "playerdata.db");
    Consts::tablesCount = tables;
    // Both stores are locals of this test, so the environment must let go of them before it ends.
    Korvane::Core::DataEnvironment::Get().GameData = nullptr;
    Korvane::Core::DataEnvironment::Get().PlayerData = nullptr;
}

} // namespace
