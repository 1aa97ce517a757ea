#pragma once

#include "engine/storage/DataTableStore.h"

#include <cmath>
#include <string_view>

namespace Korvane::Core {

// Typed reads and writes on a table store with the game's defaults.
class TabulaExtension {
public:
    // The cell, else the kind's zero value (not put into the store).
    template <engine::CellType T>
    static T Get(engine::DataTableStore* store, std::string_view table, std::string_view entry, std::string_view column,
                 bool addIfDontExist) {
        return Get<T>(store, table, entry, column, T{}, addIfDontExist);
    }
    // The cell, else defaultValue.
    template <engine::CellType T>
    static T Get(engine::DataTableStore* store, std::string_view table, std::string_view entry, std::string_view column,
                 T defaultValue, bool addIfDontExist) {
        if (!store) return defaultValue;
        if (auto v = store->Get<T>(table, entry, column, addIfDontExist)) return *v;
        return defaultValue;
    }
    // Sets the cell, or adds it (with its table and entry) when missing; saves when asked, also
    // when the write failed. The result is the write's.
    template <engine::CellType T>
    static bool Set(engine::DataTableStore* store, std::string_view table, std::string_view entry,
                    std::string_view column, T value, bool save) {
        if (!store) return false;
        const bool found = store->Get<T>(table, entry, column, false).has_value();
        const bool ok = found ? store->Set(table, entry, column, engine::CellValue(std::move(value)))
                              : store->Add(table, entry, column, engine::CellValue(std::move(value)));
        if (save) store->Save();
        return ok;
    }
    // Rounded to `decimals` places in double precision, halves to even.
    static float Round(float value, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
    }
};

} // namespace Korvane::Core
