#include "engine/storage/SqliteDatabase.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

SqliteDatabase::~SqliteDatabase() { Close(); }

bool SqliteDatabase::Open(const std::string& path) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Log::Error("[SqliteDatabase] can't open '" + path + "': " + LastError());
        Close();
        return false;
    }
    m_path = path;
    sqlite3_busy_timeout(m_db, 2000);
    // The first read tells a database from a broken or foreign file.
    if (!Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;") || !Exec("SELECT count(*) FROM sqlite_master;")) {
        Log::Error("[SqliteDatabase] '" + path + "' is not a readable database");
        Close();
        return false;
    }
    return true;
}

void SqliteDatabase::Close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteDatabase::Exec(std::string_view sql) {
    if (!m_db) return false;
    char* err = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error("[SqliteDatabase] " + std::string(err ? err : "error") + " in '" + m_path + "'");
        sqlite3_free(err);
        return false;
    }
    return true;
}

std::string SqliteDatabase::LastError() const { return m_db ? sqlite3_errmsg(m_db) : "no database"; }

void SqliteDatabase::RemoveFiles(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (!db || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        Log::Error(std::string("[SqliteStatement] can't prepare: ") + (db ? sqlite3_errmsg(db) : "no database"));
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    if (m_stmt) sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}
SqliteStatement& SqliteStatement::Bind(int index, long long value) {
    if (m_stmt) sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}
SqliteStatement& SqliteStatement::Bind(int index, double value) {
    if (m_stmt) sqlite3_bind_double(m_stmt, index, value);
    return *this;
}
int SqliteStatement::Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }
void SqliteStatement::Reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}
long long SqliteStatement::ColumnInt(int col) const { return m_stmt ? sqlite3_column_int64(m_stmt, col) : 0; }
double SqliteStatement::ColumnDouble(int col) const { return m_stmt ? sqlite3_column_double(m_stmt, col) : 0.0; }
std::string SqliteStatement::ColumnText(int col) const {
    if (!m_stmt) return {};
    const unsigned char* t = sqlite3_column_text(m_stmt, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(m_stmt, col)))
             : std::string();
}
int SqliteStatement::ColumnType(int col) const { return m_stmt ? sqlite3_column_type(m_stmt, col) : SQLITE_NULL; }

} // namespace engine
