/*
 * Turns the catalogue's JSON text and three CSV files from its folder into a GameDataBase.
 * LoadFile reads the text and hands it to LoadText with the parent folder; LoadText then fills the
 * object section by section, and the career cards come after the casinos because they look up the
 * casinos' level ranges. CSV tables are imported into a TableSet that lives only for the load, and
 * their cells are copied out. Missing keys take defaults, while a JSON value of the wrong kind
 * ends the load there and keeps what was already filled.
 */
#include "data/CatalogueLoader.h"

#include "data/GameDataBase.h"
#include "data/MagicGlove.h"
#include "engine/core/Log.h"
#include "engine/storage/CsvTableText.h"
#include "engine/storage/SaveFile.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

constexpr const char* TAG = "[CatalogueLoader] ";

// ok tells a file that can't be opened from an empty one, since both give an empty string. Binary
// mode keeps the bytes as they are on disk, line ends included.
std::string ReadText(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = in.is_open();
    std::stringstream text;
    // With an empty file this inserts nothing and sets the failbit of text; str() still returns
    // the empty string.
    if (ok) text << in.rdbuf();
    return text.str();
}

// "RRGGBB" or "RRGGBBAA"; the fallback for anything else.
engine::Color ParseColor(const json& j, const char* key, engine::Color fallback) {
    // A missing key reads as empty text and so takes the fallback without a log line. A value that
    // is not a string throws, and the catch in LoadText ends the load.
    const std::string text = j.value(key, std::string());
    if (text.size() != 6 && text.size() != 8) return fallback;
    // Alpha starts at 255, so six digits give an opaque colour: "FF8000" becomes 255, 128, 0, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        // from_chars stops quietly at the first character that is not a hex digit, so the end
        // pointer is checked too: "1G" parses as 1 but ends one character early and is refused.
        const auto [p, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
        if (ec != std::errc() || p != text.data() + 2 * i + 2) {
            engine::Log::Warning(std::string(TAG) + "colour \"" + text + "\" is not RRGGBB");
            return fallback;
        }
    }
    return engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// One CSV table file of the catalogue folder, imported the way the shipped tables are.
const engine::DataTable* ReadTable(engine::TableSet& tables, const std::string& folder, const std::string& file) {
    bool ok = false;
    const std::string text = ReadText(folder + "/" + file, ok);
    if (!ok) {
        engine::Log::Error(std::string(TAG) + "can't read " + folder + "/" + file);
        return nullptr;
    }
    engine::CsvImportOptions options;
    options.lineBreaksSeparateRows = true;
    // The table is named after the file without its extension, so "chalks.csv" is imported and
    // then found as "chalks".
    const std::string name = std::filesystem::path(file).stem().string();
    const auto result = engine::CsvTableText::Import(tables, name, text, options);
    if (!result.ok) {
        engine::Log::Error(std::string(TAG) + file + ": " + result.error);
        return nullptr;
    }
    // The result is looked up in the caller's set, so it is to be used only while that set lives.
    return tables.Find(name);
}

// Gives the cell only when it holds exactly a T. Nothing is converted: a cell holding an int32_t
// but read as float yields the fallback, just as an absent column does.
template <class T> T CellOr(const engine::TableEntry& entry, std::string_view column, T fallback) {
    const engine::CellValue* v = entry.Find(column);
    const T* typed = v ? std::get_if<T>(v) : nullptr;
    return typed ? *typed : fallback;
}

// A list that ParseList refuses becomes an empty one after a warning, so one bad list doesn't end
// the load.
std::vector<int32_t> PocketList(std::string_view text) {
    if (auto pockets = MatchDetails::ParseList(text, 1, 6, 6)) return *pockets;
    engine::Log::Warning(std::string(TAG) + "pocket list \"" + std::string(text) + "\" skipped");
    return {};
}

// Serves both the club cards, which carry these keys beside their other fields, and the separate
// "looks" entries of the career cards.
MatchCardDetailsModel ReadLook(const json& j) {
    MatchCardDetailsModel look;
    look.regionName = j.value("region", std::string());
    look.regionFlag = j.value("flag", std::string());
    look.clubNameColor = ParseColor(j, "color", engine::Color::Black());
    look.colorIcon = j.value("colorIcon", false);
    look.ingameIcon = j.value("ingameIcon", std::string());
    return look;
}

} // namespace

// Sets the authored fields of a definition.
class CatalogueLoaderAccess {
public:
    static MatchDetails ReadDetails(const json& j) {
        MatchDetails d;
        d.m_roomId = j.value("roomId", 0);
        d.m_title = j.value("title", std::string());
        d.m_table = j.value("table", 0);
        d.m_tableStatusMultiplier = j.value("tableStatusMultiplier", 1.0f);
        d.m_maxShots = j.value("maxShots", 0);
        d.m_reduceShotsEvenOnValidMove = j.value("reduceShotsOnValidMove", false);
        d.m_timeLimit = j.value("timeLimit", 0);
        d.m_pointsTarget = j.value("points", 0);
        // Blocked and forbidden pockets share one list, and m_holeType tells which is meant. When
        // both keys are present only "blockedHoles" is read.
        if (j.contains("blockedHoles")) {
            d.m_holeType = HolesTypes::Blocked;
            d.m_blockedHoles = PocketList(j.value("blockedHoles", std::string()));
        } else if (j.contains("forbiddenHoles")) {
            d.m_holeType = HolesTypes::Forbidden;
            d.m_blockedHoles = PocketList(j.value("forbiddenHoles", std::string()));
        }
        if (j.contains("pointsPerHole")) {
            MatchDetails::HolePointsList points;
            // Pockets are numbered from 1 by their place in the array: [10, 20] becomes the pairs
            // (1, 10) and (2, 20).
            for (const auto& p : j.at("pointsPerHole"))
                points.emplace_back(static_cast<int32_t>(points.size() + 1), p.get<int32_t>());
            d.PointsPerHole(std::move(points));
        }
        d.m_ballsInPlay = j.value("ballsPerGroup", 7);
        d.m_rule = MatchDetails::RuleFromName(j.value("rule", std::string("Standard")));
        d.m_formation = j.value("formation", std::string());
        d.m_ballsFormation.templateName = j.value("formationTemplate", std::string(BallsFormation::DEFAULT_TEMPLATE));
        d.m_ballsFormation.goToNextLevel = j.value("nextLevel", true);
        d.m_ballsFormation.setTutorialStepIfGretter = j.value("tutorialStep", -1);
        d.m_cost = j.value("cost", 0);
        // AI details are made only when the key is there, so a card without "ai" keeps whatever
        // MatchDetails starts with.
        if (j.contains("ai")) {
            const json& a = j.at("ai");
            d.m_aiDetails = MatchDetails::AIMatchDetails{
                a.value("level", 0), a.value("name", std::string()), a.value("cueID", std::string()),
                a.value("cue", 0),   a.value("maxLevel", 1),         a.value("bot", false)};
        }
        return d;
    }

    // Title, look and match details all come from the same flat JSON object; only the reward is
    // nested. Without "reward" the card gets a default MatchReward.
    static std::shared_ptr<MatchCardData> ReadCard(const json& j) {
        MatchReward reward;
        if (j.contains("reward")) {
            const json& r = j.at("reward");
            reward.xp = r.value("xp", 0);
            reward.goldReward = r.value("gold", 0);
            // Each key of "items" is an item name and its value the amount, which must be a number
            // or the load ends.
            if (r.contains("items"))
                for (const auto& [item, amount] : r.at("items").items())
                    reward.itemReward->Set(item, amount.get<int32_t>());
        }
        return std::make_shared<MatchCardData>(j.value("cardTitle", std::string()), ReadLook(j), ReadDetails(j),
                                               reward);
    }

    // The authored career card of one "career_cards" row; it carries what "levels" has no column for.
    static std::shared_ptr<MatchCardData> CareerCard(const engine::TableEntry& row, const json& defaults,
                                                     const MatchCardDetailsModel& look, const std::string& opponent) {
        // Values shared by the whole career come from the "careerCards" JSON object, and those
        // that differ by level come from the row.
        MatchDetails d;
        d.m_tableStatusMultiplier = defaults.value("tableStatusMultiplier", 1.0f);
        d.m_ballsInPlay = defaults.value("ballsPerGroup", 7);
        d.m_timeLimit = CellOr<int32_t>(row, "time_limit", 0);
        d.m_reduceShotsEvenOnValidMove = CellOr<bool>(row, "reduce_shots_on_valid_move", false);
        const std::string forbidden = CellOr<std::string>(row, "forbidden_holes", {});
        if (!forbidden.empty()) {
            d.m_holeType = HolesTypes::Forbidden;
            d.m_blockedHoles = PocketList(forbidden);
        }
        // Created here for each career card, unlike in ReadDetails. The name stays empty when the
        // catalogue lists no opponents.
        d.m_aiDetails = MatchDetails::AIMatchDetails{};
        d.m_aiDetails->aiName = opponent;
        d.m_aiDetails->aiMaxLevel = 1;
        d.m_aiDetails->aiBot = defaults.value("bot", false);
        // The row id becomes the title, so row "12" is "Level 12". The reward is left at its
        // default.
        return std::make_shared<MatchCardData>("Level " + row.id(), look, std::move(d), MatchReward());
    }
};

GameDataBase CatalogueLoader::LoadFile(const std::string& path) {
    bool ok = false;
    const std::string text = ReadText(path, ok);
    if (!ok) {
        engine::Log::Error(std::string(TAG) + "can't read the catalogue " + path + "; it stays empty");
        return GameDataBase();
    }
    // The CSV files are looked for beside the JSON: "data/catalogue.json" gives the folder "data".
    return LoadText(text, std::filesystem::path(path).parent_path().string());
}

GameDataBase CatalogueLoader::LoadText(std::string_view text, const std::string& folder) {
    GameDataBase db;
    // With the player's save bound, the catalogue's player tables are the save's, whoever binds them.
    if (engine::SaveFile* save = engine::SaveFile::Current()) save->AdoptTables(*db.playerData);
    // With exceptions turned off, broken text comes back as a discarded value, which the next test
    // turns into an empty catalogue. An array or a bare number at the top level is refused there
    // as well.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(std::string(TAG) + "the catalogue is not a JSON object; it stays empty");
        return db;
    }
    // value() and get() throw on a value of the wrong kind. A casino whose "reward" is text, for
    // instance, keeps the tables, chalks and earlier casinos, but that casino and everything read
    // after it are left out.
    try {
        db.gameData->SetFileName(root.value("gameDataFile", std::string("gamedata.db")));
        db.playerData->SetFileName(root.value("playerDataFile", std::string("playerdata.db")));

        for (const auto& t : root.value("tables", json::array()))
            db.m_tables.emplace_back(t.value("name", std::string()), t.value("texture", std::string()),
                                     ParseColor(t, "cloth", engine::Color::Green()),
                                     ParseColor(t, "rail", engine::Color::Black()));
        db.m_balls = root.value("balls", std::vector<std::string>());
        db.prefabsData.prefabs = root.value("prefabs", std::vector<std::string>());

        // Holds the imported CSV tables during this call. The pointers from ReadTable refer to it,
        // so entries copy what they need before it goes.
        engine::TableSet tables;
        const json chalkInfo = root.value("chalks", json::object());
        // The stats come per row, while "maxLimit" is one JSON value for all chalks. If the table
        // can't be read, ReadTable has logged it and db.chalks stays empty.
        if (const auto* chalks = ReadTable(tables, folder, chalkInfo.value("file", std::string("chalks.csv")))) {
            for (const auto& e : chalks->entries()) {
                // Asset names are built from the row id: "blue" gives "icon_blue", "icon_blue_bg"
                // and, below, "chalk_preview_blue". A row without a name shows its id.
                auto chalk = std::make_shared<Chalk>(
                    CellOr<std::string>(e, "name", e.id()), Costs(), chalkInfo.value("maxLimit", 99), "icon_" + e.id(),
                    "icon_" + e.id() + "_bg", CellOr<float>(e, "preview_white_ball_distance", 1.0f),
                    CellOr<float>(e, "preview_other_ball_distance", 1.0f), CellOr<float>(e, "impulse", 1.0f),
                    CellOr<float>(e, "ball_distance", 1.0f));
                chalk->id = e.id();
                chalk->previewImage = "chalk_preview_" + e.id();
                // Taken before the push, so the first chalk gets 0. Row order matters beyond this
                // index: Chalk::Equip falls back to the first chalk in the list.
                chalk->emojiIndex = static_cast<int32_t>(db.chalks.size());
                db.chalks.push_back(std::move(chalk));
            }
        }
        for (const auto& b : root.value("boosters", json::array())) {
            const std::string kind = b.value("kind", std::string("booster"));
            std::shared_ptr<Booster> booster;
            const std::string name = b.value("name", std::string());
            const std::string icon = b.value("icon", std::string());
            const std::string iconBg = b.value("iconWithBackground", std::string());
            const int32_t limit = b.value("maxLimit", 99);
            // Only "glove" picks the derived class; a missing or unknown kind becomes a plain
            // Booster.
            if (kind == "glove")
                booster = std::make_shared<MagicGlove>(name, Costs(), limit, icon, iconBg);
            else
                booster = std::make_shared<Booster>(name, Costs(), limit, icon, iconBg);
            booster->id = b.value("id", std::string());
            booster->emojiIndex = b.value("emojiIndex", 0);
            db.boosters.push_back(std::move(booster));
        }
        for (const auto& p : root.value("internalPacks", json::array())) {
            auto item = std::make_shared<Item>(p.value("name", std::string()), Costs());
            item->id = p.value("id", std::string());
            db.internalPacks.push_back(std::move(item));
        }

        // The order of this array matters, since the career looks below are matched to casinos by
        // index.
        for (const auto& c : root.value("casinos", json::array()))
            db.casinos.push_back(std::make_shared<CasinoData>(
                c.value("id", std::string()), c.value("logo", std::string()), c.value("cardBackground", std::string()),
                c.value("menuBackground", std::string()), c.value("levelConfirmBackground", std::string()),
                c.value("reward", 0), c.value("cost", 0), c.value("xp", 0), c.value("minLevel", 0),
                c.value("maxLevel", 0)));

        const json career = root.value("careerCards", json::object());
        if (const auto* rows = ReadTable(tables, folder, career.value("file", std::string("career_cards.csv")))) {
            const auto opponents = career.value("opponents", std::vector<std::string>());
            const auto casinoLooks = career.value("looks", json::array());
            // The row's zero-based place, not its id, decides the casino and the opponent, so
            // inserting a row shifts both for the rows after it.
            for (size_t j = 0; j < rows->Count(); ++j) {
                // A card looks like the casino whose authored range holds it.
                MatchCardDetailsModel look;
                // Ranges include MinLevel and leave out MaxLevel: 0 to 10 holds rows 0 to 9, and
                // row 10 goes to the next casino. The loop doesn't stop at a match, so with
                // overlapping ranges the later casino wins. A row outside every range, or one
                // whose casino has no look, keeps the default.
                for (size_t c = 0; c < db.casinos.size() && c < casinoLooks.size(); ++c)
                    if (static_cast<int>(j) >= db.casinos[c]->MinLevel() &&
                        static_cast<int>(j) < db.casinos[c]->MaxLevel())
                        look = ReadLook(casinoLooks[c]);
                // The names repeat in turn: with three of them, rows 0, 1, 2, 3 get names 0, 1, 2,
                // 0. The empty test also keeps the modulo from dividing by zero.
                const std::string opponent = opponents.empty() ? std::string() : opponents[j % opponents.size()];
                db.m_carreerMatchData.push_back(
                    CatalogueLoaderAccess::CareerCard(rows->EntryAt(j), career, look, opponent));
            }
        }
        for (const auto& c : root.value("clubs", json::array()))
            db.m_singlePlayerMatchData.push_back(CatalogueLoaderAccess::ReadCard(c));
        for (const auto& c : root.value("multiplayerClubs", json::array()))
            db.m_multiplayerMatchData.push_back(CatalogueLoaderAccess::ReadCard(c));
        // Tested first because ReadCard would build a card of defaults even from an empty object.
        if (root.contains("tutorial")) db.m_tutorialLevel = CatalogueLoaderAccess::ReadCard(root.at("tutorial"));

        for (const auto& p : root.value("chatPacks", json::array()))
            db.m_chatPacks.push_back(ChatPackData{p.value("title", std::string()), p.value("price", 0),
                                                  p.value("chats", std::vector<std::string>())});
        // Held in a named variable because items() only refers to its json; a temporary inside the
        // loop's range expression could be destroyed before the first pass. The sound and music
        // maps below do the same.
        const json models = root.value("cueModels", json::object());
        for (const auto& [id, m] : models.items()) {
            CueModel model;
            model.mesh = m.value("mesh", std::string());
            model.texture = m.value("texture", std::string());
            model.shaftColor = ParseColor(m, "shaft", engine::Color::White());
            model.buttColor = ParseColor(m, "butt", engine::Color::Black());
            model.ringColor = ParseColor(m, "ring", engine::Color::White());
            model.cueFx = m.value("cueFx", std::string());
            model.ballFx = m.value("ballFx", std::string());
            model.shotFx = m.value("shotFx", std::string());
            model.sound = m.value("sound", std::string());
            // nlohmann::json keeps object keys sorted, so the models are added in order of id, not
            // in the order of the file.
            db.modelRelation.emplace_back(id, std::move(model));
        }
        const json sounds = root.value("audioCollision", json::object());
        for (const auto& [key, clips] : sounds.items())
            db.audioCollision.emplace_back(key, clips.get<std::vector<std::string>>());
        const json music = root.value("ingameMusic", json::object());
        for (const auto& [key, clips] : music.items()) {
            int index = 0;
            // The whole key has to be a number: "12" is taken and "12a" is skipped with a warning.
            // "01" and "1" mean the same index, and "1" sorts later, so its clips are the ones
            // kept.
            const auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
            if (ec == std::errc() && p == key.data() + key.size())
                db.ingameMusic[index] = clips.get<std::vector<std::string>>();
            else
                engine::Log::Warning(std::string(TAG) + "music key \"" + key + "\" is not a number; skipped");
        }
        db.iapImages = root.value("iapImages", std::map<std::string, std::string>());
        // Unlike the other two tables, this file's name is fixed and can't be set in the JSON.
        if (const auto* cards = ReadTable(tables, folder, "exchange_cards.csv"))
            for (const auto& e : cards->entries()) {
                const std::string gives = CellOr<std::string>(e, "gives", "");
                const int32_t price = CellOr<int32_t>(e, "price", 0);
                // The fallbacks above, empty text and 0, fail this test, so a row that lacks
                // either cell is left out too.
                if ((gives != "chips" && gives != "bills") || price <= 0) {
                    engine::Log::Warning(std::string(TAG) + "exchange card " + e.id() + " is not chips or bills for a "
                                         "positive price; left out");
                    continue;
                }
                // Only "chips" and "bills" get this far, so whatever is not chips is CASH.
                db.iapData.emplace_back(e.id(), gives == "chips" ? IAPData::Type::COIN : IAPData::Type::CASH,
                                        std::vector<int32_t>{price}, 0, true, true);
            }
    } catch (const json::exception& e) {
        // Only JSON errors are caught here; what was filled before the throw stays in db and is
        // returned below.
        engine::Log::Error(std::string(TAG) + "the catalogue has a value of the wrong kind (" + e.what() +
                           "); the rest is left out");
    }
    return db;
}
