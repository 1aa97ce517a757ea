/*
 * Wraps one SQLite connection and its prepared statements, and turns result codes into a
 * StorageFault that callers can act on. Open sets the lock wait and the journal mode, then reads
 * the schema, so a file that isn't a database fails there and not at the first query. Exec records
 * its own outcome; statements step on the raw handle, so their users report failures through
 * NoteResult for LastFault to reflect them.
 */
#include "engine/storage/SqliteDatabase.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
int g_busyTimeoutMs = 2000;
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

// Open copies this value into the connection, so a change reaches only connections opened
// afterwards.
void SqliteDatabase::SetBusyTimeoutMs(int ms) {
    g_busyTimeoutMs = ms;
}

void SqliteDatabase::Fail(int code) {
    m_fault = ClassifySqlite(code, m_db ? sqlite3_system_errno(m_db) : 0);
    // Fail is for failures only, so a code that classifies as None is still recorded as Io.
    if (m_fault == StorageFault::None) m_fault = StorageFault::Io;
}

void SqliteDatabase::NoteResult(int code) {
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW)
        m_fault = StorageFault::None;
    else
        Fail(m_db ? sqlite3_extended_errcode(m_db) : code);
}

bool SqliteDatabase::Open(const std::string& path, bool create) {
    Close();
    m_fault = StorageFault::None;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; the code and message are
        // read from it before Close lets it go.
        Fail(m_db ? sqlite3_extended_errcode(m_db) : rc);
        Log::Error("[SqliteDatabase] can't open '" + path + "': " + LastError() + " (" + DescribeFault(m_fault) + ")");
        const StorageFault fault = m_fault;
        Close();
        m_fault = fault;
        return false;
    }
    m_path = path;
    // Set before the first statements, so they too wait for another process's lock.
    sqlite3_busy_timeout(m_db, g_busyTimeoutMs);
    // The first read tells a database from a broken or foreign file.
    if (!Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;") || !Exec("SELECT count(*) FROM sqlite_master;")) {
        Log::Error("[SqliteDatabase] '" + path + "' can't be read: " + DescribeFault(m_fault));
        const StorageFault fault = m_fault;
        Close();
        m_fault = fault;
        return false;
    }
    return true;
}

void SqliteDatabase::Close() {
    // With statements still unfinalised, the v2 close keeps the connection alive until the last
    // one is finalised.
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteDatabase::Exec(std::string_view sql) {
    if (!m_db) return false;
    char* err = nullptr;
    // A string_view need not end in a zero byte, which sqlite3_exec relies on, hence the copy.
    const std::string text(sql);
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        Fail(sqlite3_extended_errcode(m_db));
        Log::Error("[SqliteDatabase] " + std::string(err ? err : "error") + " in '" + m_path + "'");
        sqlite3_free(err);
        return false;
    }
    m_fault = StorageFault::None;
    return true;
}

StorageFault SqliteDatabase::IntegrityCheck() {
    SqliteStatement check(m_db, "PRAGMA integrity_check;");
    if (!check.Ok()) {
        Fail(m_db ? sqlite3_extended_errcode(m_db) : SQLITE_ERROR);
        return m_fault;
    }
    const int rc = check.Step();
    if (rc != SQLITE_ROW) {
        NoteResult(rc);
        // A check that ends without a row has not shown the file to be sound, so it counts as
        // Damage; a lock or I/O error keeps its own kind.
        return m_fault == StorageFault::None ? StorageFault::Damage : m_fault;
    }
    // A sound file gives the single row "ok"; otherwise the rows describe problems, and the first
    // is enough to log.
    if (check.ColumnText(0) != "ok") {
        Log::Error("[SqliteDatabase] '" + m_path + "' fails its integrity check: " + check.ColumnText(0));
        m_fault = StorageFault::Damage;
        return m_fault;
    }
    return StorageFault::None;
}

std::string SqliteDatabase::LastError() const {
    return m_db ? sqlite3_errmsg(m_db) : "no database";
}

void SqliteDatabase::RemoveFiles(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    // After a failed prepare m_stmt stays null: Step then gives SQLITE_MISUSE, binds do nothing
    // and columns read as zero or empty.
    if (!db || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        Log::Error(std::string("[SqliteStatement] can't prepare: ") + (db ? sqlite3_errmsg(db) : "no database"));
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before Step.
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
int SqliteStatement::Step() {
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
}
void SqliteStatement::Reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        // A reset alone keeps the old bindings; clearing them turns a parameter not bound again
        // into NULL instead of the previous row's value.
        sqlite3_clear_bindings(m_stmt);
    }
}
long long SqliteStatement::ColumnInt(int col) const {
    return m_stmt ? sqlite3_column_int64(m_stmt, col) : 0;
}
double SqliteStatement::ColumnDouble(int col) const {
    return m_stmt ? sqlite3_column_double(m_stmt, col) : 0.0;
}
std::string SqliteStatement::ColumnText(int col) const {
    if (!m_stmt) return {};
    const unsigned char* t = sqlite3_column_text(m_stmt, col);
    // The byte count is asked for after the text, because fetching the text may convert the value;
    // using it keeps embedded zero bytes.
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(m_stmt, col)))
             : std::string();
}
int SqliteStatement::ColumnType(int col) const {
    return m_stmt ? sqlite3_column_type(m_stmt, col) : SQLITE_NULL;
}

} // namespace engine
