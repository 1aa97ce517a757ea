#pragma once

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

    // Opens (creating) the file; on a file that isn't a database, logs and returns false.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    const std::string& Path() const { return m_path; }

    // Runs statements without parameters (schema, pragmas, transactions).
    bool Exec(std::string_view sql);
    std::string LastError() const;

    // Deletes the file and its journals.
    static void RemoveFiles(const std::string& path);

private:
    sqlite3* m_db = nullptr;
    std::string m_path;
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
