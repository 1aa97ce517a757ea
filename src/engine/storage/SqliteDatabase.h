#pragma once

#include "engine/storage/StorageFault.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine {

// A thin owner of one SQLite connection with the settings every save of ours uses:
// full sync and a rollback journal, so a killed process leaves the old or the new state.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the file (creating it unless `create` is false); on failure logs and returns false,
    // with LastFault telling a damaged file from a lock, a permission or a full disk.
    bool Open(const std::string& path, bool create = true);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    const std::string& Path() const { return m_path; }

    // Runs statements without parameters (schema, pragmas, transactions).
    bool Exec(std::string_view sql);
    std::string LastError() const;
    // What the last failed call ran into (None after a success).
    StorageFault LastFault() const { return m_fault; }
    // Records the outcome of a statement run through this connection.
    void NoteResult(int code);
    // The full check (a quick check misses rows missing from indexes). None when the file is sound.
    StorageFault IntegrityCheck();

    // Deletes the file and its journals.
    static void RemoveFiles(const std::string& path);
    // How long a write waits for another process's lock before it gives up (tests shorten it).
    static void SetBusyTimeoutMs(int ms);

private:
    void Fail(int code);

    sqlite3* m_db = nullptr;
    std::string m_path;
    StorageFault m_fault = StorageFault::None;
};

// A prepared statement, finalised on destruction.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, long long value);
    SqliteStatement& Bind(int index, double value);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    void Reset();
    long long ColumnInt(int col) const;
    double ColumnDouble(int col) const;
    std::string ColumnText(int col) const;
    int ColumnType(int col) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace engine
