/*
 * Turns table text into typed cells and merges them into a `TableSet`. `Import` cuts the text with
 * `SplitRows`, each row with `SplitCells`, and reads values by the column types the text gives.
 * Parsed entries wait in a list of `PendingEntry` until the last row has passed, and only then are
 * the tables touched, so an error leaves them as they were. The names and types rows have to come
 * before the first entry row, because they say what its cells mean.
 */
#include "engine/storage/CsvTableText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace engine {
namespace {

enum class CsvType { Int, Text, Float, Long, Bool, Unsupported, Unknown };

// Matches type names exactly, with no trimming or case folding. `Import` refuses a value under an
// Unsupported or Unknown type, but a column of such a type passes while its cells are empty.
CsvType TypeOf(std::string_view name) {
    if (name == "IntType") return CsvType::Int;
    if (name == "StringType") return CsvType::Text;
    if (name == "FloatType") return CsvType::Float;
    if (name == "LongType") return CsvType::Long;
    if (name == "BoolType") return CsvType::Bool;
    if (name == "ColorType" || name == "DictionaryStringType" || name == "DoubleType") return CsvType::Unsupported;
    return CsvType::Unknown;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

template <class N> std::optional<N> ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    // `std::from_chars` takes no leading plus sign, so "+5" has to lose it first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    N v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be used up: "12x" stops at the x and is refused, as are empty text and
    // numbers out of range for `N`.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    // `std::from_chars` accepts "inf" and "nan" for floats, which table cells may not hold.
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> ParseFlag(std::string_view text) {
    text = TrimBlanks(text);
    // Lowers only the text, so `word` has to be given in lower case; "TRUE" matches "true".
    auto eq = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (eq("true") || text == "1") return true;
    if (eq("false") || text == "0") return false;
    return std::nullopt;
}

std::optional<CellValue> ParseValue(CsvType type, const std::string& text) {
    switch (type) {
    case CsvType::Int:
        if (auto v = ParseNumber<int32_t>(text)) return CellValue(*v);
        return std::nullopt;
    case CsvType::Long:
        if (auto v = ParseNumber<int64_t>(text)) return CellValue(*v);
        return std::nullopt;
    case CsvType::Float:
        if (auto v = ParseNumber<float>(text)) return CellValue(*v);
        return std::nullopt;
    case CsvType::Bool:
        if (auto v = ParseFlag(text)) return CellValue(*v);
        return std::nullopt;
    case CsvType::Text:
        return CellValue(text);
    default:
        return std::nullopt;
    }
}

struct PendingEntry {
    std::string id;
    std::vector<TableCell> cells;
};

} // namespace

// The returned views point into `text`, which has to outlive them. Empty stretches are dropped:
// "a||||b" gives "a" and "b". With `lineBreaksSeparateRows`, a CR LF pair adds no extra row, as
// the stretch between the two is empty.
std::vector<std::string_view> CsvTableText::SplitRows(std::string_view text, bool lineBreaksSeparateRows) {
    std::vector<std::string_view> rows;
    size_t start = 0;
    auto push = [&](size_t end) {
        if (end > start) rows.push_back(text.substr(start, end - start));
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '|' && i + 1 < text.size() && text[i + 1] == '|') {
            push(i);
            i += 2;
            start = i;
        } else if (lineBreaksSeparateRows && (text[i] == '\n' || text[i] == '\r')) {
            push(i);
            start = ++i;
        } else {
            ++i;
        }
    }
    push(text.size());
    return rows;
}

// Returns at least one cell on success, even for an empty row, so callers may read cells[0]. A
// trailing comma adds an empty last cell: "a," gives "a" and "".
bool CsvTableText::SplitCells(std::string_view row, std::vector<std::string>& cells) {
    cells.clear();
    size_t i = 0;
    const size_t n = row.size();
    auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    while (true) {
        while (i < n && isBreak(row[i]))
            ++i; // line breaks end a cell but never belong to one
        std::string cell;
        if (i < n && row[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (row[i] == '"') {
                    if (i + 1 < n && row[i + 1] == '"') {
                        cell.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (!isBreak(row[i])) cell.push_back(row[i]);
                ++i;
            }
            if (!closed) return false;
        }
        // Takes a whole unquoted cell, or what follows a closing quote: "x"y becomes xy.
        while (i < n && row[i] != ',' && !isBreak(row[i]))
            cell.push_back(row[i++]);
        // In a cell that doesn't open with a quote the pairs are still doubled here. Searching on
        // from q + 1 steps past the quote that was kept, so each pair gives one: a""""b becomes
        // a""b, not a"b.
        for (size_t q = cell.find("\"\""); q != std::string::npos; q = cell.find("\"\"", q + 1))
            cell.erase(q, 1);
        cells.push_back(std::move(cell));
        if (i < n && row[i] == ',') {
            ++i;
            continue;
        }
        while (i < n && isBreak(row[i]))
            ++i;
        if (i >= n) break;
    }
    return true;
}

CsvImportResult CsvTableText::Import(TableSet& tables, std::string_view tableName, std::string_view text,
                                     const CsvImportOptions& options) {
    CsvImportResult result;
    if (tableName.empty()) {
        result.error = "no table name";
        return result;
    }
    // Checked before splitting, so the size limit also bounds the work and the row list below.
    if (text.size() > options.limits.maxTextBytes) {
        result.error = "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                       std::to_string(options.limits.maxTextBytes);
        return result;
    }
    const auto rows = SplitRows(text, options.lineBreaksSeparateRows);
    if (rows.size() > options.limits.maxRows) {
        result.error =
            std::to_string(rows.size()) + " rows is over the limit of " + std::to_string(options.limits.maxRows);
        return result;
    }
    // The readers ask for the kind a column already has; a value of another kind would read as missing.
    std::unordered_map<std::string, CellKind> existingKinds;
    // `emplace` keeps the first kind met for a column, and the rows below add to the same map, so
    // a column new to the table is bound by its first value in the text.
    if (const DataTable* existing = tables.Find(tableName))
        for (const auto& e : existing->entries())
            for (const auto& c : e.cells())
                existingKinds.emplace(c.column, KindOf(c.value));
    std::vector<std::string> names, cells;
    std::vector<CsvType> types;
    bool haveNames = false, haveTypes = false;
    std::vector<PendingEntry> pending;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string where = "row " + std::to_string(r + 1);
        if (!SplitCells(rows[r], cells)) {
            result.error = where + ": unterminated quote";
            return result;
        }
        if (cells.size() > options.limits.maxColumns) {
            result.error = where + ": too many cells";
            return result;
        }
        const std::string& head = cells[0];
        if (head.empty() || head == "DB_IGNORE") continue;
        if (head == "DB_FIELD_NAMES") {
            // A later names row replaces the earlier one and holds for the rows after it.
            names.assign(cells.begin() + 1, cells.end());
            haveNames = true;
            continue;
        }
        if (head == "DB_FIELD_TYPES") {
            // A second kinds row could give one column two kinds within the same text.
            if (haveTypes) {
                result.error = where + ": a second types row";
                return result;
            }
            for (size_t c = 1; c < cells.size(); ++c)
                types.push_back(TypeOf(cells[c]));
            haveTypes = true;
            continue;
        }
        if (!haveNames || !haveTypes) {
            result.error = where + ": entry '" + head + "' comes before the names and types rows";
            return result;
        }
        PendingEntry entry{head, {}};
        for (size_t c = 1; c < cells.size(); ++c) {
            if (c - 1 >= names.size()) {
                // Surplus cells are let through while empty, such as those trailing commas leave.
                if (cells[c].empty()) continue;
                result.error = where + ": entry '" + head + "' has more cells than there are column names";
                return result;
            }
            const std::string& column = names[c - 1];
            // An empty cell means not given: an existing value in that column stays in the merge.
            if (column == "DB_IGNORE" || cells[c].empty()) continue;
            if (column.empty()) {
                result.error = where + ": a value under an unnamed column";
                return result;
            }
            // Cell c belongs to column c - 1, as cell 0 is the entry id. A types row shorter than
            // the names row leaves its last columns Unknown.
            const CsvType type = c - 1 < types.size() ? types[c - 1] : CsvType::Unknown;
            if (type == CsvType::Unsupported || type == CsvType::Unknown) {
                result.error = where + ": column '" + column + "' has no supported type";
                return result;
            }
            auto value = ParseValue(type, cells[c]);
            if (!value) {
                result.error = where + ": '" + cells[c] + "' is not a valid value for column '" + column + "'";
                return result;
            }
            if (auto k = existingKinds.find(column); k != existingKinds.end() && k->second != KindOf(*value)) {
                result.error = where + ": column '" + column + "' holds " + KindName(k->second) + ", not " +
                               KindName(KindOf(*value));
                return result;
            }
            if (options.check) {
                std::string why = options.check(tableName, column, *value);
                if (!why.empty()) {
                    result.error = where + ": " + why;
                    return result;
                }
            }
            // A names row given again may move a column under another kind; the first kind seen stays.
            existingKinds.emplace(column, KindOf(*value));
            entry.cells.push_back(TableCell{column, std::move(*value)});
        }
        if (options.rowCheck) {
            std::string why = options.rowCheck(tableName, entry.id, entry.cells);
            if (!why.empty()) {
                result.skipped.push_back(where + " (entry '" + head + "'): " + why);
                continue;
            }
        }
        pending.push_back(std::move(entry));
    }
    // Nothing below can refuse the text. The table is made even when no entry is pending.
    DataTable& table = tables.GetOrAdd(tableName);
    for (auto& p : pending) {
        // Fetched anew for each row, as adding an entry can move the others in memory. A repeated
        // id lands on the same entry, where the later value wins, yet each row counts in
        // `entries`.
        TableEntry& e = table.GetOrAdd(p.id);
        for (auto& c : p.cells)
            e.Put(c.column, std::move(c.value));
    }
    result.ok = true;
    result.entries = static_cast<int>(pending.size());
    return result;
}

} // namespace engine
