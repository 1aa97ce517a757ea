/*
 * Judges single table cells and whole entry rows and answers with an error text, empty when the
 * value is accepted. Check handles numbers: it widens them to double, then applies the sign rules
 * chosen by table and column. CheckRow handles the text cells of the levels table by running them
 * through the parsers for pocket lists and formations. Neither keeps state, so calls may come in
 * any order.
 */
#include "data/TableValueRules.h"

#include "data/FormationString.h"
#include "data/GameData_KEYS.h"
#include "data/MatchDetails.h"

#include <climits>
#include <cmath>

namespace Korvane::Core {
namespace {

bool StartsWith(std::string_view s, std::string_view p) {
    // substr cuts at the end of s, so a text shorter than the prefix compares unequal instead of
    // failing.
    return s.substr(0, p.size()) == p;
}
bool EndsWith(std::string_view s, std::string_view p) {
    // The size test must come first: for a shorter s the subtraction would wrap and substr would
    // throw.
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Columns whose value is a price, an amount or a count.
bool MustNotBeNegative(std::string_view table, std::string_view column) {
    using K = GameData_KEYS;
    // Both ends must match: "pack1_chips" is covered, "pack1_name" is not.
    if (table == K::boosters::TableName)
        return StartsWith(column, "pack") &&
               (EndsWith(column, "_amount") || EndsWith(column, "_chips") || EndsWith(column, "_bills"));
    if (table == K::bundles::TableName)
        return column == K::bundles::collumns::chips || column == K::bundles::collumns::chalk ||
               column == K::bundles::collumns::undo || column == K::bundles::collumns::ghost_shot ||
               column == K::bundles::collumns::glove || column == K::bundles::collumns::repeat_rate ||
               column == K::bundles::collumns::expire_minutes;
    // The whole table counts, so a numeric column added to it later falls under the rule too.
    if (table == K::casinos::TableName) return true;
    if (table == K::cue_stats::TableName) return true;
    if (table == K::cues_progression::TableName) return true;
    if (table == K::currencies::TableName) return column == K::currencies::collumns::amount;
    if (table == K::gameplay_costs::TableName) return true;
    if (table == K::rewarded::TableName)
        return column == K::rewarded::collumns::timer || column == K::rewarded::collumns::amount ||
               column == K::rewarded::collumns::reward_entry_fee;
    if (table == K::configs::TableName) return column == K::configs::collumns::repeat_rate;
    if (table == K::levels::TableName)
        return column == K::levels::collumns::shots || column == K::levels::collumns::points ||
               column == K::levels::collumns::table;
    return false;
}

// Prices where -1 means "not sold for that currency".
bool MayBeUnsold(std::string_view table, std::string_view column) {
    return table == GameData_KEYS::cues::TableName &&
           (column == GameData_KEYS::cues::collumns::cost_bets || column == GameData_KEYS::cues::collumns::cost_bills);
}

} // namespace

std::string TableValueRules::Check(std::string_view table, std::string_view column, const engine::CellValue& value) {
    double number = 0.0;
    if (const auto* i = std::get_if<int32_t>(&value))
        number = *i;
    else if (const auto* l = std::get_if<int64_t>(&value))
        number = static_cast<double>(*l);
    else if (const auto* f = std::get_if<float>(&value))
        number = *f;
    else
        return {};
    // Must precede the sign tests, because NaN compares false with everything and would slip
    // through them.
    if (!std::isfinite(number)) return "column '" + std::string(column) + "' is not a finite number";
    // -1 passes as the unsold mark, while -2 is refused.
    if (MayBeUnsold(table, column) && number < -1) return "negative price in column '" + std::string(column) + "'";
    if (MustNotBeNegative(table, column) && number < 0) return "negative value in column '" + std::string(column) + "'";
    return {};
}

std::string TableValueRules::CheckRow(std::string_view table, std::string_view, const std::vector<engine::TableCell>& cells) {
    using C = GameData_KEYS::levels::collumns;
    if (table != GameData_KEYS::levels::TableName) return {};
    constexpr int32_t kPockets = 6;
    // The first bad cell decides the message; later cells aren't looked at.
    for (const engine::TableCell& cell : cells) {
        const auto* text = std::get_if<std::string>(&cell.value);
        if (!text) continue;
        if (cell.column == C::blocked_holes && !MatchDetails::ParseList(*text, 1, kPockets, kPockets))
            return "blocked_holes \"" + *text + "\" is not pocket numbers 1 to 6";
        // Points may be any 32-bit number, negative ones included; only the count is limited.
        if (cell.column == C::points_per_hole && !MatchDetails::ParseList(*text, INT32_MIN, INT32_MAX, kPockets))
            return "points_per_hole \"" + *text + "\" is not six numbers or fewer";
        if (cell.column == C::formation)
            if (std::string why = Rackline::FormationString::Problem(*text); !why.empty())
                return "formation " + why;
    }
    return {};
}

} // namespace Korvane::Core
