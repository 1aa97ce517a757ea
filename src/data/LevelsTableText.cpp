/*
 * Turns match cards into comma-separated lines, with the cells in the same order as the columns
 * named by Header. A line's fields are gathered as text first and joined at the end, so the order
 * of the push_back calls is the column order and has to change together with both header rows.
 */
#include "data/LevelsTableText.h"

#include "data/GameData_KEYS.h"
#include "data/MatchCardData.h"

#include <string_view>

using Korvane::Core::GameData_KEYS;

namespace {

// Puts a bar between values and none at either end: 1, 3 and 5 become 1|3|5, the form
// MatchDetails::ParseList splits again. An empty list gives an empty text.
template <class T, class F> std::string Join(const std::vector<T>& values, F&& text) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += '|';
        out += text(values[i]);
    }
    return out;
}

// Doubles each quote inside the text, the usual CSV escape, so commas and quotes in it don't end
// the cell.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string LevelsTableText::MakeLevelsCSV(const std::vector<std::shared_ptr<MatchCardData>>& cards) {
    std::string text;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        const MatchDetails& d = cards[i]->details();
        std::vector<std::string> fields;
        // The row key is the card's place counted from 1. A null card gets no line but still uses
        // up its number.
        fields.push_back(std::to_string(i + 1));
        fields.push_back(std::to_string(d.table()));
        fields.push_back(std::to_string(d.maxShots()));
        fields.push_back(std::to_string(d.PointsTarget()));
        // A list that doesn't apply still gets an empty cell, so the columns after it keep their
        // places.
        fields.push_back(d.holeType() == HolesTypes::Blocked
                             ? Join(d.blockedHoles(), [](int32_t p) { return std::to_string(p); })
                             : std::string());
        fields.push_back(
            d.PointsTarget() > 0
                ? Join(d.PointsPerHole(), [](const MatchDetails::HolePoints& p) { return std::to_string(p.Points()); })
                : std::string());
        fields.push_back(MatchDetails::RuleName(d.rule()));
        const bool solo = d.rule() == GameRule::Solo;
        fields.push_back(solo ? std::string() : std::to_string(d.aiLevel()));
        fields.push_back(solo ? std::string() : d.CueID());
        fields.push_back(solo ? std::string() : std::to_string(d.AICue()));
        fields.push_back(solo ? std::string() : std::to_string(d.aiMaxLevel()));
        fields.push_back(Quoted(d.Formation()));
        for (size_t f = 0; f < fields.size(); ++f)
            text += (f ? "," : "") + fields[f];
        text += '\n';
    }
    return text;
}

std::string LevelsTableText::Header() {
    using C = GameData_KEYS::levels::collumns;
    // Each row's label stands over the level number, so the eleven names and eleven types line up
    // with the cells after it.
    return std::string("DB_FIELD_NAMES,") + C::table + "," + C::shots + "," + C::points + "," + C::blocked_holes + "," +
           C::points_per_hole + "," + C::rule + "," + C::ai_level + "," + C::cue_id + "," + C::ai_cue + "," +
           C::ai_max_level + "," + C::formation +
           "\nDB_FIELD_TYPES,IntType,IntType,IntType,StringType,StringType,StringType,IntType,StringType,IntType,"
           "IntType,StringType\n";
}
