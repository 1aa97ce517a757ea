#pragma once

#include "engine/storage/DataTable.h"
#include "engine/storage/StorageFault.h"

#include <string>

namespace engine {

class SqliteDatabase;

// The on-disk form of a data-table store: one SQLite file with a fixed schema, every name and
// value bound as a parameter. A write is one transaction, so a killed process leaves the old or
// the new tables, whole.
class TableFile {
public:
    // Reads the whole file into `out`. False (with `error` set, and `fault` telling damage from a
    // lock, a permission or a missing file) when it can't be read or fails its integrity check;
    // cells of unknown kinds or out-of-range values are skipped with a log line.
    static bool Read(const std::string& path, TableSet& out, std::string& error, StorageFault* fault = nullptr);
    static bool Write(const std::string& path, const TableSet& tables, std::string& error,
                      StorageFault* fault = nullptr);
    // The same on an open database, inside the caller's transaction (the player's single save).
    static bool ReadFrom(SqliteDatabase& db, TableSet& out, std::string& error);
    static bool WriteTo(SqliteDatabase& db, const TableSet& tables, std::string& error);
    static bool HasSchema(SqliteDatabase& db);
};

} // namespace engine
