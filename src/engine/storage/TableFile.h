#pragma once

#include "engine/storage/DataTable.h"

#include <string>

namespace engine {

// The on-disk form of a data-table store: one SQLite file with a fixed schema, every name and
// value bound as a parameter. A write is one transaction, so a killed process leaves the old or
// the new tables, whole.
class TableFile {
public:
    // Reads the whole file into `out`. False (with `error` set) when the file is missing, is not
    // a database, or fails its integrity check; cells of unknown kinds or out-of-range values are
    // skipped with a log line.
    static bool Read(const std::string& path, TableSet& out, std::string& error);
    static bool Write(const std::string& path, const TableSet& tables, std::string& error);
};

} // namespace engine
