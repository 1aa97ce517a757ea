#pragma once

#include "engine/storage/TableValue.h"

#include <string>
#include <string_view>

namespace Korvane::Core {

// Value rules for table text from outside (remote overrides): prices, amounts and counts of the
// game-data tables are never negative ("not for sale" -1 aside, where a reader treats it so).
class TableValueRules {
public:
    // An error text for a value the game must not take, empty when it is fine.
    static std::string Check(std::string_view table, std::string_view column, const engine::CellValue& value);
};

} // namespace Korvane::Core
