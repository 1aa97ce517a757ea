/*
 * Holds the settings of one match and fills them from a casino and a row of the levels table. The
 * constructors set values directly, while Init lays the cells it finds over what is already there,
 * so most fields survive a missing cell. List cells go through ParseList and rule names through
 * RuleFromName, the reverse of RuleName. The opponent's values sit in an optional block, so the
 * readers here check for it first.
 */
#include "data/MatchDetails.h"

#include "boot/Consts.h"
#include "data/CasinoData.h"
#include "data/DataEnvironment.h"
#include "data/GameData_KEYS.h"
#include "engine/core/Log.h"
#include "engine/storage/DataTableStore.h"
#include "engine/ui/Localization.h"

#include <algorithm>
#include <charconv>

using Korvane::Core::GameData_KEYS;

namespace {

constexpr int32_t POCKETS = 6;

// Reads one cell of a level's row. The empty result is what lets Init leave a field alone.
template <engine::CellType T>
std::optional<T> Cell(engine::DataTableStore& store, std::string_view level, const char* column) {
    return store.Get<T>(GameData_KEYS::levels::TableName, level, column, false);
}

} // namespace

// Splits the text at bars and reads each piece as a whole number from lo to hi, all or nothing:
// 1|3|5 gives three values, while 1||5, 1|x, a trailing bar or an empty text gives no list at all.
// More than maxCount pieces fail it too.
std::optional<std::vector<int32_t>> MatchDetails::ParseList(std::string_view text, int32_t lo, int32_t hi,
                                                            size_t maxCount) {
    std::vector<int32_t> values;
    size_t start = 0;
    while (true) {
        // With no bar left find returns npos, the largest size, and min turns that into the end of
        // the text, which also ends the loop below.
        const size_t end = std::min(text.find('|', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        int32_t v = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // from_chars stops quietly at the first character it can't use, so the pointer check is
        // what rejects a piece like 3x.
        if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size() || v < lo || v > hi)
            return std::nullopt;
        values.push_back(v);
        if (values.size() > maxCount) return std::nullopt;
        if (end == text.size()) break;
        start = end + 1;
    }
    return values;
}

MatchDetails::MatchDetails() = default;

MatchDetails::MatchDetails(int32_t table, float tableMultiplier, int32_t bet, int32_t ballsInPlay, GameRule rule,
                           int32_t aiLevel, std::string aiCue, int32_t aiMaxLevel)
    : m_table(table), m_tableStatusMultiplier(tableMultiplier), m_ballsInPlay(ballsInPlay), m_rule(rule), m_cost(bet) {
    // The block is filled by position, so these values depend on the field order of
    // AIMatchDetails.
    m_aiDetails = AIMatchDetails{aiLevel, {}, std::move(aiCue), 0, aiMaxLevel, false};
}

MatchDetails::MatchDetails(int32_t table, float tableMultiplier, int32_t bet, BallsFormation ballsFormation,
                           GameRule rule, int32_t aiLevel, std::string aiCue, int32_t aiMaxLevel)
    : m_table(table), m_tableStatusMultiplier(tableMultiplier), m_ballsFormation(std::move(ballsFormation)),
      m_rule(rule), m_cost(bet) {
    m_aiDetails = AIMatchDetails{aiLevel, {}, std::move(aiCue), 0, aiMaxLevel, false};
}

// Makes a variant of an existing match: the table, its multiplier, the points per hole, the cost
// and the casino come from the source, while the limits, target, formation and rule come from the
// arguments.
MatchDetails::MatchDetails(const MatchDetails& matchDetails, int32_t maxShots, int32_t timeLimit, int32_t pointsTarget,
                           BallsFormation ballsFormation, GameRule gameRule)
    : m_table(matchDetails.m_table), m_tableStatusMultiplier(matchDetails.m_tableStatusMultiplier),
      m_maxShots(maxShots), m_timeLimit(timeLimit), m_pointsTarget(pointsTarget),
      m_ballsFormation(std::move(ballsFormation)), m_pointsPerHole(matchDetails.m_pointsPerHole), m_rule(gameRule),
      m_cost(matchDetails.m_cost), m_casino(matchDetails.m_casino) {
    AIMatchDetails ai;
    ai.aiLevel = matchDetails.aiLevel();
    ai.cueID = matchDetails.CueID();
    // The new match gets an opponent block even when the source has none, with a maximum level of
    // 0 in that case.
    ai.aiMaxLevel = matchDetails.m_aiDetails ? matchDetails.m_aiDetails->aiMaxLevel : 0;
    ai.aiBot = matchDetails.aiBot();
    m_aiDetails = std::move(ai);
}

std::string MatchDetails::title() const {
    return engine::ui::Localization::Current().Get(unlocalizedTitle());
}

std::string MatchDetails::opponentName(int level) const {
    // The opponent's own name is used only when m_title is empty. Otherwise the localized title
    // is, followed by the level unless that is negative: "Club" with level 3 gives "Club 3".
    if (m_title.empty() && !aiName().empty()) return aiName();
    return level >= 0 ? title() + " " + std::to_string(level) : title();
}

const std::string& MatchDetails::aiName() const {
    // The result is a reference, so the empty text has to outlive the call.
    static const std::string none;
    return m_aiDetails ? m_aiDetails->aiName : none;
}

const std::string& MatchDetails::CueID() const {
    static const std::string none;
    return m_aiDetails ? m_aiDetails->cueID : none;
}

GameRule MatchDetails::RuleFromName(std::string_view name) {
    if (name == "Solo") return GameRule::Solo;
    if (name == "Simple") return GameRule::Simple;
    if (name == "Standard") return GameRule::Standard;
    // The level builder writes this name too, so it has to come back as itself.
    if (name == "NoGuideLine") return GameRule::NoGuideLine;
    // An unknown name reads as Solo; the comparison is case-sensitive, so "solo" ends up here as
    // well.
    return GameRule::Solo;
}

const char* MatchDetails::RuleName(GameRule rule) {
    switch (rule) {
    case GameRule::Standard:
        return "Standard";
    case GameRule::Solo:
        return "Solo";
    case GameRule::Simple:
        return "Simple";
    case GameRule::NoGuideLine:
        return "NoGuideLine";
    }
    // Covers a value the switch doesn't name, with a text RuleFromName can read back.
    return "Solo";
}

void MatchDetails::Init(const std::shared_ptr<CasinoData>& casino, std::string_view levelID) {
    Init(casino, levelID, Korvane::Core::DataEnvironment::Get().GameData);
}

void MatchDetails::Init(const std::shared_ptr<CasinoData>& casino, std::string_view levelID,
                        engine::DataTableStore* store) {
    using C = GameData_KEYS::levels::collumns;
    m_casino = casino;
    // Set before the store check, so the casino's cost applies even when there is no table to
    // read.
    if (casino) m_cost = casino->Cost();
    if (!store) return;
    const std::string where = "[MatchDetails] Level " + std::string(levelID) + ": ";

    if (auto next = Cell<bool>(*store, levelID, C::next_level)) m_ballsFormation.goToNextLevel = *next;
    // A missing step doesn't keep the earlier value as the cells around it do; it becomes -1.
    m_ballsFormation.setTutorialStepIfGretter = Cell<int32_t>(*store, levelID, C::tutorial_step).value_or(-1);
    if (auto v = Cell<int32_t>(*store, levelID, C::table)) m_table = *v;
    if (auto v = Cell<int32_t>(*store, levelID, C::shots)) m_maxShots = *v;
    if (auto v = Cell<int32_t>(*store, levelID, C::points)) m_pointsTarget = *v;
    if (auto text = Cell<std::string>(*store, levelID, C::blocked_holes)) {
        // The type and the list change together, once the whole cell has parsed: 2|5 blocks
        // pockets 2 and 5, while 2|7 is logged and leaves both fields as they were.
        if (auto pockets = ParseList(*text, 1, POCKETS, POCKETS)) {
            m_holeType = HolesTypes::Blocked;
            m_blockedHoles = std::move(*pockets);
        } else {
            engine::Log::Warning(where + "blocked_holes \"" + *text + "\" is not pocket numbers 1 to 6; skipped");
        }
    }
    if (auto text = Cell<std::string>(*store, levelID, C::points_per_hole)) {
        if (auto points = ParseList(*text, INT32_MIN, INT32_MAX, POCKETS)) {
            HolePointsList list;
            // Points go to pockets by place, counted from 1: 10|20 gives pocket 1 ten points and
            // pocket 2 twenty, and the other pockets get no entry.
            for (size_t i = 0; i < points->size(); ++i)
                list.emplace_back(static_cast<int32_t>(i + 1), (*points)[i]);
            m_pointsPerHole = std::make_shared<HolePointsList>(std::move(list));
        } else {
            engine::Log::Warning(where + "points_per_hole \"" + *text + "\" is not six numbers or fewer; skipped");
        }
    }
    // A missing cell keeps the rule, but a cell with an unknown name turns it into Solo.
    if (auto name = Cell<std::string>(*store, levelID, C::rule)) m_rule = RuleFromName(*name);
    AIMatchDetails& ai = AI();
    if (auto v = Cell<int32_t>(*store, levelID, C::ai_level)) ai.aiLevel = *v;
    if (auto v = Cell<std::string>(*store, levelID, C::cue_id)) ai.cueID = *v;
    if (auto v = Cell<int32_t>(*store, levelID, C::ai_cue)) ai.aiCue = *v;
    if (auto v = Cell<int32_t>(*store, levelID, C::ai_max_level)) ai.aiMaxLevel = *v;
    if (auto v = Cell<std::string>(*store, levelID, C::formation)) m_formation = *v;
}
