/*
 * Cross-checks the shipped catalogue against the shipped tables, the language file and the rules
 * of the table's geometry. The fixture opens the game database, binds it as the environment's
 * store, loads the catalogue asset and runs Init, and the tests then read both sides together.
 * Career cards and level rows share one order, so the same index is used for both. The exchange
 * cards are imported from their own CSV, and the last test feeds the loader broken input without
 * the fixture.
 */
#include "boot/Consts.h"
#include "data/CatalogueLoader.h"
#include "data/DataEnvironment.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "data/GameMath.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/CsvTableText.h"
#include "engine/ui/Localization.h"
#include "support/Harness.h"
#include "table/FormationString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using Korvane::Core::GameData_KEYS;

namespace {

// The table the formations are laid on: a 31.1 x 15.6 bed centred on the origin, ball radius 0.35,
// pockets on the bed's corners and the middle of its long rails. A formation's origin is the foot
// spot, a quarter of the bed's length from the centre, and one of its units is a ball's diameter.
constexpr float BED_HALF_X = 31.1f / 2, BED_HALF_Z = 15.6f / 2, RADIUS = 0.35f;
constexpr float FOOT_SPOT_X = 31.1f / 4, FORMATION_SCALE = 2 * RADIUS;

// A missing file gives an empty string, which shows up later as missing keys or a failed import.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The four texts of every key of the language file.
std::map<std::string, std::vector<std::string>> Texts() {
    // The result is keyed by the first cell, with the remaining cells in column order. A row that
    // can't be split is left out, so its key turns up as missing in the tests; of two rows with
    // one key, the later wins.
    std::map<std::string, std::vector<std::string>> texts;
    std::istringstream lines(ReadFile(engine::ApplicationInfo::Get().assetsPath + "/lang/strings.csv"));
    std::string line;
    std::getline(lines, line); // header
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        if (!engine::CsvTableText::SplitCells(line, cells) || cells.empty()) continue;
        texts[cells[0]] = std::vector<std::string>(cells.begin() + 1, cells.end());
    }
    return texts;
}

// The shipped tables as start-up has them, and the catalogue asset completed on them.
class CatalogueContentTest : public ::testing::Test {
protected:
    // The order matters: the store is bound before the catalogue is loaded, because the catalogue
    // is completed from the bound tables. The level ids are collected in row order, so levelIds[j]
    // names the level of career card j.
    void SetUp() override {
        ASSERT_TRUE(shipped.LoadFrom(Korvane::Core::ShippedTables::PathOf("gamedata.db")));
        Korvane::Core::DataEnvironment::Get().GameData = &shipped;
        db = CatalogueLoader::LoadFile(engine::ApplicationInfo::Get().assetsPath + "/" + GameDataBase::ASSET_PATH);
        db.Init();
        const auto* levels = shipped.Table(GameData_KEYS::levels::TableName);
        ASSERT_NE(levels, nullptr);
        for (size_t i = 0; i < levels->Count(); ++i)
            levelIds.push_back(levels->KeyAt(i));
    }
    // The store is a member of the fixture and dies with it, so the shared pointer is cleared
    // first.
    void TearDown() override { Korvane::Core::DataEnvironment::Get().GameData = nullptr; }

    // Gathers the cards of the three lists and then the tutorial, which is kept in a field of its
    // own. The pointers are borrowed from db and hold as long as its cards do.
    std::vector<const MatchCardData*> AllCards() const {
        std::vector<const MatchCardData*> all;
        for (const auto* list : {&db.m_carreerMatchData, &db.m_singlePlayerMatchData, &db.m_multiplayerMatchData})
            for (const auto& c : *list)
                all.push_back(c.get());
        all.push_back(db.m_tutorialLevel.get());
        return all;
    }

    engine::DataTableStore shipped;
    GameDataBase db;
    std::vector<std::string> levelIds;
};

TEST_F(CatalogueContentTest, TheCatalogueHoldsWhatTheGameNeeds) {
    EXPECT_GE(db.m_tables.size(), 3u);
    EXPECT_EQ(db.m_balls.size(), 16u);
    EXPECT_GE(db.m_singlePlayerMatchData.size(), 4u);
    EXPECT_EQ(db.chalks.front()->id, "chalk_default");
    EXPECT_EQ(db.m_carreerMatchData.size(), levelIds.size());
    EXPECT_FALSE(db.m_tutorialLevel->details().Formation().empty());
    // One set serves both lists, so an id used by a single-player card and again by a multiplayer
    // card fails too, not just a repeat within one list.
    std::set<std::string> roomIds;
    for (const auto* list : {&db.m_singlePlayerMatchData, &db.m_multiplayerMatchData})
        for (const auto& card : *list)
            EXPECT_TRUE(roomIds.insert(std::to_string(card->details().id())).second) << card->details().id();
    ASSERT_NE(db.GetMPDetailsByIndex(101), nullptr);
    EXPECT_EQ(db.GetMPDetailsByIndex(101)->id(), 101);
    EXPECT_EQ(db.GetMPDetailsByIndex(1), nullptr); // a club against the computer
    for (const auto& [key, sounds] : db.audioCollision)
        for (const std::string& sound : sounds) {
            // A clip is demanded only where the built assets hold the sound's file, so the test
            // also runs on a build without sounds.
            const std::string file = engine::ApplicationInfo::Get().buildAssetsPath + "/sounds/" + sound + ".wav";
            if (std::filesystem::exists(file)) {
                EXPECT_NE(db.GetAudioFX(key), nullptr) << key;
            }
        }
    for (const std::string& ball : db.m_balls)
        EXPECT_TRUE(db.prefabsData.Contains(ball)) << ball;
    for (const MatchCardData* card : AllCards())
        EXPECT_TRUE(db.prefabsData.Contains(card->details().ballsFormation().templateName));
    // A table's stored index must equal its place in the list, because match details refer to
    // tables by number.
    for (size_t i = 0; i < db.m_tables.size(); ++i)
        EXPECT_EQ(db.m_tables[i].tableIndex, static_cast<int>(i));
    for (const auto& cue : db.Cues) {
        EXPECT_NE(db.GetCueModel(cue->ID), nullptr) << cue->ID;
        EXPECT_FALSE(db.audioCollision.empty());
    }
    // Every item has its row of packs, and the ids the game looks up by name exist.
    for (Item* item : db.Itens())
        EXPECT_TRUE(shipped.EntryExists(GameData_KEYS::boosters::TableName, item->id)) << item->id;
    for (const char* id : {"chalk", "glove", "ghost_shot", "undo", "extra_moves", "extra_balls"}) {
        bool found = false;
        for (Item* item : db.Itens())
            found = found || item->id == id;
        EXPECT_TRUE(found) << id;
    }
}

// Places each card's formation on the bed as world coordinates and checks it ball by ball: a known
// template, resting on the cloth, inside the rails, clear of the pockets and apart from the balls
// placed before it.
TEST_F(CatalogueContentTest, EveryFormationPutsEveryBallOnTheBedApart) {
    const std::vector<std::pair<float, float>> pockets = {
        {-BED_HALF_X, -BED_HALF_Z}, {0, -BED_HALF_Z}, {BED_HALF_X, -BED_HALF_Z},
        {-BED_HALF_X, BED_HALF_Z},  {0, BED_HALF_Z},  {BED_HALF_X, BED_HALF_Z}};
    for (const MatchCardData* card : AllCards()) {
        const std::string& text = card->details().Formation();
        SCOPED_TRACE(card->Title() + " " + card->details().unlocalizedTitle());
        const auto entries = Korvane::Rackline::FormationString::Parse(text);
        // Entries are separated by '#', so a text with two of them must give three entries. This
        // catches a parser that silently drops one, whose ball would otherwise escape the checks
        // below.
        ASSERT_EQ(entries.size(), static_cast<size_t>(std::count(text.begin(), text.end(), '#') + 1));
        std::vector<engine::Vec3> placed;
        bool cueBall = false;
        for (const auto& e : entries) {
            ASSERT_TRUE(db.prefabsData.Contains(e.templateName)) << e.templateName;
            cueBall = cueBall || e.templateName == "Ball (0)";
            // A formation position of (1, 0.5, 0) becomes x = 7.775 + 0.7 = 8.475 and y = 0.35,
            // which is one ball's width beyond the foot spot, resting on the bed at height zero.
            const engine::Vec3 world(FOOT_SPOT_X + e.position.x * FORMATION_SCALE, e.position.y * FORMATION_SCALE,
                                     e.position.z * FORMATION_SCALE);
            const float radius = RADIUS * e.scale;
            EXPECT_NEAR(world.y, radius, 1e-4f) << e.templateName << " rests on the cloth";
            // The limit applies to the ball's edge: at scale 1 the centre may go to 15.55 - 0.35 =
            // 15.2 along the bed, and to 7.8 - 0.35 = 7.45 across it.
            EXPECT_LE(std::abs(world.x), BED_HALF_X - radius) << e.templateName;
            EXPECT_LE(std::abs(world.z), BED_HALF_Z - radius) << e.templateName;
            for (const auto& [px, pz] : pockets)
                EXPECT_GT(std::hypot(world.x - px, world.z - pz), 1.4f) << e.templateName << " in a pocket's mouth";
            // Comparing with the earlier balls covers each pair once. Touching balls are 0.7
            // apart, and the small tolerance lets them pass despite rounding.
            for (const engine::Vec3& other : placed)
                EXPECT_GE(glm::distance(world, other), 2 * RADIUS - 1e-4f) << e.templateName << " overlaps";
            placed.push_back(world);
        }
        EXPECT_TRUE(cueBall);
        EXPECT_GE(placed.size(), 4u);
    }
}

TEST_F(CatalogueContentTest, RulesAndPocketsReadBackFromTheLevels) {
    for (size_t j = 0; j < levelIds.size(); ++j) {
        const MatchDetails& d = db.m_carreerMatchData[j]->details();
        // The rule's name is read from the table again and compared with the name of the rule that
        // was loaded, so a text the loader mapped to some other rule is noticed.
        const auto name = shipped.Get<std::string>("levels", levelIds[j], "rule");
        ASSERT_TRUE(name.has_value()) << levelIds[j];
        EXPECT_EQ(MatchDetails::RuleName(d.rule()), *name) << levelIds[j];
        EXPECT_LT(d.table(), static_cast<int>(db.m_tables.size()));
        EXPECT_GE(d.aiMaxLevel(), 1);
        EXPECT_NE(db.FindCue(d.CueID()), nullptr) << levelIds[j];
    }
    for (const MatchCardData* card : AllCards()) {
        const MatchDetails& d = card->details();
        // Pockets are numbered from 1 to 6, not from 0.
        for (int32_t p : d.blockedHoles())
            EXPECT_TRUE(p >= 1 && p <= 6) << card->Title() << " pocket " << p;
        for (const auto& p : d.PointsPerHole())
            EXPECT_TRUE(p.ID() >= 1 && p.ID() <= 6) << card->Title();
        // A card with a points target needs an entry for each of the six pockets; a card without a
        // target may have none.
        if (d.PointsTarget() > 0) {
            EXPECT_EQ(d.PointsPerHole().size(), 6u) << card->Title();
        }
    }
}

TEST_F(CatalogueContentTest, EveryCueRarityHasItsStats) {
    ASSERT_FALSE(db.Cues.empty());
    for (const auto& cue : db.Cues) {
        EXPECT_TRUE(shipped.EntryExists(GameData_KEYS::cue_stats::TableName, cue->Rarity)) << cue->ID;
        EXPECT_GT(cue->MaxLevel, 0) << cue->ID;
        // An empty casino id places no condition on the cue. Any other must be the id of a casino
        // in the catalogue.
        if (!cue->LevelToUnlockCasino.empty()) {
            bool known = false;
            for (const auto& casino : db.casinos)
                known = known || casino->ID() == cue->LevelToUnlockCasino;
            EXPECT_TRUE(known) << cue->ID;
        }
    }
}

// Ranges are half open: MinLevel belongs to the casino and MaxLevel to the next one. If the first
// runs from 0 to 10, it holds levels 0 to 9 and the second must start at 10, so a gap or an
// overlap breaks the chain.
TEST_F(CatalogueContentTest, CasinosCoverEveryLevelOnce) {
    ASSERT_FALSE(db.casinos.empty());
    int next = 0;
    for (size_t i = 0; i < db.casinos.size(); ++i) {
        const CasinoData& c = *db.casinos[i];
        SCOPED_TRACE(c.ID());
        EXPECT_TRUE(shipped.EntryExists(GameData_KEYS::casinos::TableName, c.ID()));
        EXPECT_EQ(c.MinLevel(), next);
        EXPECT_GT(c.TotalLevels(), 0);
        next = c.MaxLevel();
        // The second bound keeps the index inside the career list when a range runs past the last
        // level; the check after the loop then reports the overrun.
        for (int j = c.MinLevel(); j < c.MaxLevel() && j < static_cast<int>(levelIds.size()); ++j)
            EXPECT_EQ(db.m_carreerMatchData[static_cast<size_t>(j)]->details().Casino().get(), &c) << j;
    }
    // The last casino must end exactly where the level table does.
    EXPECT_EQ(next, static_cast<int>(levelIds.size()));
}

TEST_F(CatalogueContentTest, PricesAndRewardsArePositive) {
    for (Item* item : db.Itens())
        for (const auto& [pack, info] : item->Cost().packs()) {
            EXPECT_GT(info.Quantity(), 0) << item->id << " " << pack;
            EXPECT_GT(info.Value(), 0) << item->id << " " << pack;
        }
    for (const auto& cue : db.Cues) {
        // A cue's price is either -1 or above zero; a price of zero fails.
        EXPECT_TRUE(cue->CostBets == -1 || cue->CostBets > 0) << cue->ID;
        EXPECT_TRUE(cue->CostBills == -1 || cue->CostBills > 0) << cue->ID;
    }
    for (const auto& c : db.casinos) {
        EXPECT_GT(c->Cost(), 0) << c->ID();
        // Winning has to pay more than the entry cost.
        EXPECT_GT(c->Reward(), c->Cost()) << c->ID();
        EXPECT_GT(c->XP(), 0) << c->ID();
    }
    for (const MatchCardData* card : AllCards()) {
        SCOPED_TRACE(card->Title() + " " + card->details().unlocalizedTitle());
        EXPECT_GT(card->rewards().GoldReward(), 0);
        EXPECT_GT(card->rewards().XP(), 0);
        // The tutorial is the one card allowed to have no entry cost.
        if (card != db.m_tutorialLevel.get()) {
            EXPECT_GT(card->details().Cost(), 0);
        }
        for (const auto& [item, amount] : card->rewards().ItemReward().amounts())
            EXPECT_GT(amount, 0) << item;
    }
    // Zero is a valid price for a chat pack, unlike the prices above.
    for (const ChatPackData& pack : db.m_chatPacks)
        EXPECT_GE(pack.price, 0) << pack.title;
}

// Collects the keys that the catalogue's items, cues, tables, casinos, cards and chat packs ask
// for, adds the fixed names and ranks, then looks them up in the language file. A new kind of
// catalogue text has to be added to this list to be covered.
TEST_F(CatalogueContentTest, EveryTextKeyHasFourLanguages) {
    std::vector<std::string> keys = {"GENERIC_GUEST", "GENERIC_PLAYER"};
    // The single zero before the number fits ranks up to 9; a tenth would ask for "RANK_010".
    for (int rank = 1; rank <= Consts::TOTAL_RANKS; ++rank)
        keys.push_back("RANK_0" + std::to_string(rank));
    for (Item* item : db.Itens()) {
        keys.push_back(item->Name());
        keys.push_back(item->Name() + "-DESC");
    }
    for (const auto& cue : db.Cues)
        keys.push_back(cue->ID);
    for (const PoolTable& table : db.m_tables)
        keys.push_back(table.tableName());
    for (const auto& casino : db.casinos) {
        std::string upper = casino->ID();
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values. An id "abc" asks for "CASINO_ABC" and "CASINO_ABC-DESC".
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        keys.push_back("CASINO_" + upper);
        keys.push_back("CASINO_" + upper + "-DESC");
    }
    for (const MatchCardData* card : AllCards()) {
        if (!card->details().titleKey().empty()) keys.push_back(card->details().unlocalizedTitle());
        if (!card->RegionName().empty()) keys.push_back(card->RegionName());
    }
    for (const ChatPackData& pack : db.m_chatPacks) {
        keys.push_back(pack.title);
        keys.insert(keys.end(), pack.chats.begin(), pack.chats.end());
    }
    const auto texts = Texts();
    for (const std::string& key : keys) {
        const auto found = texts.find(key);
        // The lookup must succeed before the iterator is used, so the first missing key ends the
        // test, while empty texts are reported one by one.
        ASSERT_NE(found, texts.end()) << key;
        ASSERT_EQ(found->second.size(), 4u) << key;
        for (const std::string& text : found->second)
            EXPECT_FALSE(text.empty()) << key;
    }
}

// The game's own loader reads the language file whole: no row is skipped, and a catalogue text
// comes out in each language as written.
TEST_F(CatalogueContentTest, TheGameReadsEveryTextRow) {
    testsupport::Harness h;
    // Capturing starts before the load, so that a complaint about a row is seen.
    engine::LogCapture log;
    auto& texts = engine::ui::Localization::Current();
    ASSERT_TRUE(texts.Load(engine::ApplicationInfo::Get().assetsPath + "/lang/strings.csv"));
    EXPECT_FALSE(log.Contains("[Localization]")) << log.Text();
    const auto rows = Texts();
    const auto& greenChalk = rows.at("CHALK-GREEN-DESC");
    // Text i is expected under LANGUAGES[i], so the columns of the file have to keep the order of
    // that array.
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(texts.SetLanguage(engine::ui::Localization::LANGUAGES[i]));
        EXPECT_EQ(texts.Get("CHALK-GREEN-DESC"), greenChalk[i]);
    }
}

// Gold bought with gems always costs more gems than that gold buys back, and the other way round,
// so no round trip between the currencies pays.
TEST_F(CatalogueContentTest, ExchangeCardsLoseOnEveryRoundTrip) {
    engine::TableSet tables;
    engine::CsvImportOptions options;
    options.lineBreaksSeparateRows = true;
    const std::string folder = engine::ApplicationInfo::Get().assetsPath + "/data/catalogue/";
    ASSERT_TRUE(
        engine::CsvTableText::Import(tables, "exchange_cards", ReadFile(folder + "exchange_cards.csv"), options).ok);
    const engine::DataTable* cards = tables.Find("exchange_cards");
    ASSERT_NE(cards, nullptr);
    std::vector<std::pair<int, int>> goldForGems, gemsForGold; // (paid, got)
    for (const auto& card : cards->entries()) {
        // std::get_if gives null when the cell is absent or of another type, so the assertion
        // below covers a missing column, a wrong type and a price of zero or less, which would
        // spoil the division later.
        const auto* gives = std::get_if<std::string>(card.Find("gives"));
        const auto* price = std::get_if<int32_t>(card.Find("price"));
        ASSERT_TRUE(gives && price && *price > 0) << card.id();
        // A card that gives "chips" takes gems and pays gold through ConvertCash; the others take
        // gold and pay gems through ConvertGold.
        if (*gives == "chips")
            goldForGems.emplace_back(*price, GameMath::ConvertCash(*price));
        else
            gemsForGold.emplace_back(*price, GameMath::ConvertGold(*price));
    }
    // Without these two checks an empty list would let the loops below pass without comparing
    // anything.
    ASSERT_FALSE(goldForGems.empty());
    ASSERT_FALSE(gemsForGold.empty());
    // Say 10 gems buy 100 gold and 150 gold buy 10 gems: 10 gold per gem is below 15, so the pair
    // passes, and the 100 gold are worth fewer than 7 gems on the way back. The cast to double
    // matters, as integer division would round close rates to the same number.
    for (const auto& [gems, gold] : goldForGems)
        for (const auto& [goldPaid, gemsGot] : gemsForGold) {
            // Gold per gem when gems are sold, against gold per gem when they are bought.
            EXPECT_LT(static_cast<double>(gold) / gems, static_cast<double>(goldPaid) / gemsGot)
                << gems << " gems -> " << gold << " gold; " << goldPaid << " gold -> " << gemsGot << " gems";
        }
}

// Three kinds of bad input are tried: text that isn't JSON, an object with bad fields, and a file
// that doesn't exist. In each case a catalogue still comes back.
TEST(CatalogueLoader, ABrokenAssetGivesAnEmptyCatalogueAndALogLine) {
    engine::LogCapture log;
    GameDataBase none = CatalogueLoader::LoadText("{ not json", "/nowhere");
    EXPECT_TRUE(none.casinos.empty());
    EXPECT_TRUE(log.Contains("[CatalogueLoader] the catalogue is not a JSON object"));
    // Cleared so that the checks below see only the lines of the second load.
    log.Clear();
    GameDataBase partial = CatalogueLoader::LoadText(
        R"({"tables": [{"name": "T", "cloth": "12ZZ34"}], "casinos": [{"id": 5}]})", "/nowhere");
    ASSERT_EQ(partial.m_tables.size(), 1u);
    // "12ZZ34" is no hexadecimal colour, so the cloth falls back to green and the table is kept,
    // whereas the casino with a number for its id is dropped.
    EXPECT_EQ(partial.m_tables[0].clothColor(), engine::Color::Green());
    EXPECT_TRUE(partial.casinos.empty());
    EXPECT_TRUE(log.Contains("wrong kind"));
    EXPECT_TRUE(log.Contains("can't read /nowhere/chalks.csv"));
    GameDataBase missing = CatalogueLoader::LoadFile("/nowhere/GameDataSO.json");
    EXPECT_TRUE(missing.m_tables.empty());
}

} // namespace
