/*
 * Stores a whole TableSet in three SQLite tables and reads it back in the same order. Read and
 * Write work on a file of their own: they open it, check or lock it, and hand the rows to ReadFrom
 * and WriteTo, which also take a connection that is already open. WriteTo replaces everything
 * stored and leaves the transaction to its caller. Cells carry a kind number beside the value, and
 * that number decides how ReadCell turns the value back into a typed one.
 */
#include "engine/storage/TableFile.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteDatabase.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps a value as it was bound: the text "007"
// isn't turned into the number 7. IF NOT EXISTS lets WriteTo run this on every write.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store_tables (name TEXT PRIMARY KEY, ord INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS store_entries (tbl TEXT NOT NULL, entry TEXT NOT NULL, ord INTEGER NOT NULL,"
    " PRIMARY KEY (tbl, entry));"
    "CREATE TABLE IF NOT EXISTS store_cells (tbl TEXT NOT NULL, entry TEXT NOT NULL, entry_ord INTEGER NOT NULL,"
    " col TEXT NOT NULL, ord INTEGER NOT NULL, kind INTEGER NOT NULL, value, PRIMARY KEY (tbl, entry, col));";

// Expects the column order of the cell query in ReadFrom: 3 is the kind, 4 the value. On false,
// out is left as it was.
bool ReadCell(const SqliteStatement& st, CellValue& out) {
    const long long kind = st.ColumnInt(3);
    switch (kind) {
    case static_cast<int>(CellKind::Int): {
        const long long v = st.ColumnInt(4);
        // A stored 3000000000 is refused here; the cast would otherwise turn it into a different
        // number.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    case static_cast<int>(CellKind::Long):
        out = static_cast<int64_t>(st.ColumnInt(4));
        return true;
    case static_cast<int>(CellKind::Float): {
        const double v = st.ColumnDouble(4);
        // A double such as 1e300 has no float counterpart and converting it would be undefined, so
        // it is refused first.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(v);
        return true;
    }
    case static_cast<int>(CellKind::Text):
        out = st.ColumnText(4);
        return true;
    case static_cast<int>(CellKind::Flag):
        out = st.ColumnInt(4) != 0;
        return true;
    default:
        return false;
    }
}

} // namespace

bool TableFile::Read(const std::string& path, TableSet& out, std::string& error, StorageFault* fault) {
    out.Clear();
    StorageFault ignored;
    StorageFault& why = fault ? *fault : ignored;
    why = StorageFault::None;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file may come back through ec as well; it is let past here so that it gets its own
    // kind, Missing, below.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        why = ec == std::errc::permission_denied ? StorageFault::Permission : StorageFault::Io;
        error = std::string("can't be reached: ") + DescribeFault(why);
        return false;
    }
    if (!std::filesystem::exists(status)) {
        error = "no file";
        why = StorageFault::Missing;
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "is not a file";
        why = StorageFault::NotAFile;
        return false;
    }
    SqliteDatabase db;
    // Opened without create, so a file that vanishes after the checks above isn't replaced by an
    // empty one.
    if (!db.Open(path, false)) {
        why = db.LastFault();
        error = std::string("can't be opened: ") + DescribeFault(why);
        return false;
    }
    // Runs before the first row is read, so tables are not built from a file known to be damaged.
    if ((why = db.IntegrityCheck()) != StorageFault::None) {
        error = why == StorageFault::Damage ? "failed its integrity check" : DescribeFault(why);
        return false;
    }
    if (!HasSchema(db)) {
        // Empty or someone else's database: nothing of ours can be read from it.
        error = "is not a table store";
        why = db.LastFault() == StorageFault::None ? StorageFault::Damage : db.LastFault();
        return false;
    }
    if (!ReadFrom(db, out, error)) {
        // When SQLite itself reported nothing wrong but the content still couldn't be read, the
        // file counts as damaged; a lock or I/O error keeps its own kind.
        why = db.LastFault() == StorageFault::None ? StorageFault::Damage : db.LastFault();
        return false;
    }
    return true;
}

// Looks for store_cells alone; if one of the other two tables is absent, preparing the queries in
// ReadFrom fails instead. A query that can't run also gives false.
bool TableFile::HasSchema(SqliteDatabase& db) {
    SqliteStatement st(db.Handle(), "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='store_cells';");
    return st.Ok() && st.Step() == SQLITE_ROW && st.ColumnInt(0) > 0;
}

bool TableFile::ReadFrom(SqliteDatabase& db, TableSet& out, std::string& error) {
    out.Clear();
    const std::string& path = db.Path();
    SqliteStatement tables(db.Handle(), "SELECT name FROM store_tables ORDER BY ord;");
    SqliteStatement entries(db.Handle(), "SELECT tbl, entry FROM store_entries ORDER BY ord;");
    SqliteStatement cells(db.Handle(), "SELECT tbl, entry, col, kind, value FROM store_cells ORDER BY entry_ord, ord;");
    if (!tables.Ok() || !entries.Ok() || !cells.Ok()) {
        // Statements don't update the connection's fault themselves; it is noted here because Read
        // takes its reason from LastFault.
        db.NoteResult(sqlite3_extended_errcode(db.Handle()));
        error = "is not a table store (" + db.LastError() + ")";
        return false;
    }
    int rc;
    // Tables and entries are added before the cells, which fixes their order and keeps a table
    // without entries, or an entry without cells.
    while ((rc = tables.Step()) == SQLITE_ROW)
        out.GetOrAdd(tables.ColumnText(0));
    // The loop ends on anything but a row; only SQLITE_DONE means that the last row was reached.
    if (rc != SQLITE_DONE) {
        db.NoteResult(sqlite3_extended_errcode(db.Handle()));
        error = "unreadable tables (" + db.LastError() + ")";
        return false;
    }
    while ((rc = entries.Step()) == SQLITE_ROW)
        out.GetOrAdd(entries.ColumnText(0)).GetOrAdd(entries.ColumnText(1));
    if (rc != SQLITE_DONE) {
        db.NoteResult(sqlite3_extended_errcode(db.Handle()));
        error = "unreadable entries (" + db.LastError() + ")";
        return false;
    }
    int skipped = 0;
    // Cells arrive grouped by entry, so the current table and entry are remembered and looked up
    // again only when a name changes.
    DataTable* table = nullptr;
    TableEntry* entry = nullptr;
    std::string tableName, entryName;
    while ((rc = cells.Step()) == SQLITE_ROW) {
        std::string t = cells.ColumnText(0);
        std::string e = cells.ColumnText(1);
        if (!table || t != tableName) {
            table = &out.GetOrAdd(t);
            tableName = std::move(t);
            // Entry names are unique only within a table: if entry "1" of one table is followed by
            // entry "1" of the next, a kept pointer would put the cells in the wrong table.
            entry = nullptr;
        }
        if (!entry || e != entryName) {
            entry = &table->GetOrAdd(e);
            entryName = std::move(e);
        }
        CellValue value;
        // One unreadable cell doesn't fail the load: it is left out and counted for the warning,
        // and the others are still read.
        if (!ReadCell(cells, value)) {
            ++skipped;
            continue;
        }
        entry->Put(cells.ColumnText(2), std::move(value));
    }
    if (rc != SQLITE_DONE) {
        db.NoteResult(sqlite3_extended_errcode(db.Handle()));
        error = "unreadable cells (" + db.LastError() + ")";
        out.Clear();
        return false;
    }
    if (skipped > 0)
        Log::Warning("[TableFile] '" + path + "': skipped " + std::to_string(skipped) +
                     " cell(s) of an unknown kind or out of range");
    return true;
}

bool TableFile::Write(const std::string& path, const TableSet& tables, std::string& error, StorageFault* fault) {
    StorageFault ignored;
    StorageFault& why = fault ? *fault : ignored;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A failure here isn't checked, since the open below then fails and supplies the reason.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    SqliteDatabase db;
    if (!db.Open(path)) {
        why = db.LastFault();
        error = std::string("can't open for writing: ") + DescribeFault(why);
        return false;
    }
    // IMMEDIATE takes the write lock at the start, so another writer's lock shows up here, before
    // any row is deleted.
    if (!db.Exec("BEGIN IMMEDIATE;")) {
        why = db.LastFault();
        error = "can't begin (" + db.LastError() + ")";
        return false;
    }
    if (!WriteTo(db, tables, error) || !db.Exec("COMMIT;")) {
        // The fault and message are taken before the rollback, because a successful Exec resets
        // the fault to None. WriteTo fills in error for its own failures, so an empty one points
        // to the commit.
        why = db.LastFault();
        if (error.empty()) error = "can't commit (" + db.LastError() + ")";
        db.Exec("ROLLBACK;");
        return false;
    }
    why = StorageFault::None;
    return true;
}

// Must run inside a transaction: the old rows are deleted first, and only a rollback brings them
// back if a later insert fails.
bool TableFile::WriteTo(SqliteDatabase& db, const TableSet& tables, std::string& error) {
    // Notes the connection's error and returns false, so each failing step can leave with a single
    // return.
    auto fail = [&](const std::string& what) {
        db.NoteResult(sqlite3_extended_errcode(db.Handle()));
        error = what + " (" + db.LastError() + ")";
        return false;
    };
    if (!db.Exec(kSchema)) return fail("can't make the tables");
    if (!db.Exec("DELETE FROM store_cells; DELETE FROM store_entries; DELETE FROM store_tables;"))
        return fail("can't clear");
    SqliteStatement insTable(db.Handle(), "INSERT INTO store_tables (name, ord) VALUES (?1, ?2);");
    SqliteStatement insEntry(db.Handle(), "INSERT INTO store_entries (tbl, entry, ord) VALUES (?1, ?2, ?3);");
    SqliteStatement insCell(db.Handle(), "INSERT INTO store_cells (tbl, entry, entry_ord, col, ord, kind, value) "
                                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7);");
    if (!insTable.Ok() || !insEntry.Ok() || !insCell.Ok()) return fail("can't prepare");
    // entryOrd runs on across tables while cellOrd restarts for each entry. Two entries in the
    // first table and one in the second get 0, 1 and 2, so ordering by entry_ord alone keeps the
    // cells of an entry together.
    long long tableOrd = 0, entryOrd = 0;
    for (const DataTable& t : tables.tables()) {
        // A statement that has been stepped must be reset before new values can be bound to it.
        insTable.Reset();
        insTable.Bind(1, t.name()).Bind(2, tableOrd++);
        if (insTable.Step() != SQLITE_DONE) return fail("can't write table '" + t.name() + "'");
        for (const TableEntry& e : t.entries()) {
            const long long thisEntry = entryOrd++;
            insEntry.Reset();
            insEntry.Bind(1, t.name()).Bind(2, e.id()).Bind(3, thisEntry);
            if (insEntry.Step() != SQLITE_DONE) return fail("can't write entry '" + e.id() + "'");
            long long cellOrd = 0;
            for (const TableCell& c : e.cells()) {
                insCell.Reset();
                insCell.Bind(1, t.name()).Bind(2, e.id()).Bind(3, thisEntry).Bind(4, c.column).Bind(5, cellOrd++);
                // The variant's index is saved as the kind and ReadCell compares it with CellKind,
                // so the two orders must agree; reordering either would make cells already saved
                // read back as another type.
                insCell.Bind(6, static_cast<long long>(c.value.index()));
                // Floats widen to double without loss, and integers and flags go in as 64-bit
                // integers: true is stored as 1 and read back as "not 0".
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, std::string>)
                            insCell.Bind(7, std::string_view(v));
                        else if constexpr (std::is_same_v<V, float>)
                            insCell.Bind(7, static_cast<double>(v));
                        else
                            insCell.Bind(7, static_cast<long long>(v));
                    },
                    c.value);
                // The primary key covers table, entry and column, so a second cell for the same
                // column fails here and with it the whole write.
                if (insCell.Step() != SQLITE_DONE) return fail("can't write cell '" + c.column + "'");
            }
        }
    }
    return true;
}

} // namespace engine
