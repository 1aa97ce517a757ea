#pragma once

#include "engine/storage/DataTable.h"
#include "engine/storage/TableValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Core {

// Value rules for table text from outside (remote overrides): prices, amounts and counts of the
// game-data tables are never negative ("not for sale" -1 aside, where a reader treats it so).
class TableValueRules {
public:
    // An error text for a value the game must not take, empty when it is fine.
    static std::string Check(std::string_view table, std::string_view column, const engine::CellValue& value);
    // An error text for an entry row the game can't read (a "levels" row whose pocket list or formation
    // doesn't parse): that row alone is left out.
    static std::string CheckRow(std::string_view table, std::string_view id, const std::vector<engine::TableCell>& cells);
};

} // namespace Korvane::Core
