#pragma once

#include "engine/storage/DataTable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Limits on table text from outside (remote overrides, files a player can edit).
struct CsvLimits {
    size_t maxTextBytes = 1u << 20;
    size_t maxRows = 10000;
    size_t maxColumns = 256;
};

struct CsvImportOptions {
    CsvLimits limits;
    // Shipped .csv files keep one row per line; remote text separates rows with "||" only.
    bool lineBreaksSeparateRows = false;
    // Extra rule for one value; returns an error text to reject the whole table text, empty to accept.
    std::function<std::string(std::string_view table, std::string_view column, const CellValue& value)> check;
    // Rule for one whole entry row; an error text leaves that row out (listed in `skipped`) and the
    // other rows still merge.
    std::function<std::string(std::string_view table, std::string_view id, const std::vector<TableCell>& cells)>
        rowCheck;
};

struct CsvImportResult {
    bool ok = false;
    int entries = 0; // entry rows merged
    std::string error;
    std::vector<std::string> skipped; // "row N (entry 'id'): why", for each row the row rule left out
};

// The table text format: rows separated by "||", cells by commas, quoted cells with "" for a quote;
// a first cell of "DB_FIELD_NAMES" / "DB_FIELD_TYPES" / "DB_IGNORE" (or empty) marks the names row,
// the types row and skipped rows; any other first cell is an entry id.
class CsvTableText {
public:
    static std::vector<std::string_view> SplitRows(std::string_view text, bool lineBreaksSeparateRows);
    // False for an unterminated quote.
    static bool SplitCells(std::string_view row, std::vector<std::string>& cells);

    // Parses all of `text` and, only when every row and value is sound, merges it into `table`:
    // new entries are added with the columns they give, existing ones get the given columns set,
    // nothing is deleted. A value whose kind differs from the column's kind already in the table
    // rejects the whole text.
    static CsvImportResult Import(TableSet& tables, std::string_view table, std::string_view text,
                                  const CsvImportOptions& options = {});
};

} // namespace engine
