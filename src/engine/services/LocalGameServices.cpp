/*
 * Keeps achievements and best scores in a local SQLite database. Each write is a single upsert, so
 * a key needs no setup and repeated calls update the same row; the lookups read that row back.
 * Progress in percent and best scores only go up, and nothing here clears the unlocked or revealed
 * marks. Writes return false when the database is unavailable or the key is empty.
 */
#include "engine/services/LocalGameServices.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

LocalGameServices::LocalGameServices()
    : m_db(kFileName, "CREATE TABLE IF NOT EXISTS achievements (key TEXT PRIMARY KEY, percent REAL NOT NULL DEFAULT 0, "
                      "steps INTEGER NOT NULL DEFAULT 0, unlocked INTEGER NOT NULL DEFAULT 0, "
                      "revealed INTEGER NOT NULL DEFAULT 0);"
                      "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT PRIMARY KEY, best INTEGER NOT NULL);") {}

// Expects a fully bound statement that returns no rows; any result other than done is logged and
// reported as false.
bool LocalGameServices::Run(SqliteStatement& s, const std::string& key) {
    if (s.Step() == SQLITE_DONE) return true;
    Log::Warning("[LocalGameServices] can't keep '" + key + "'");
    return false;
}

bool LocalGameServices::Unlock(const std::string& key) {
    sqlite3* db = m_db.Get();
    if (!db || key.empty()) return false;
    // The steps column is not named, so a new row starts at 0 steps and an existing count is kept.
    SqliteStatement s(db, "INSERT INTO achievements (key, percent, unlocked, revealed) VALUES (?1, 100, 1, 1) "
                          "ON CONFLICT(key) DO UPDATE SET percent = 100, unlocked = 1, revealed = 1;");
    s.Bind(1, key);
    return Run(s, key);
}

// Zero and negative steps are refused, so the count never falls. The room left is tested by
// subtraction because the sum itself could overflow: with 5 below the maximum stored, adding 10
// gives the maximum. Reaching a count does not unlock anything here.
bool LocalGameServices::Increment(const std::string& key, long long steps) {
    sqlite3* db = m_db.Get();
    if (!db || key.empty() || steps <= 0) return false;
    // Saturates instead of wrapping.
    SqliteStatement s(db, "INSERT INTO achievements (key, steps) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                          "steps = CASE WHEN steps > 9223372036854775807 - ?2 THEN 9223372036854775807 "
                          "ELSE steps + ?2 END;");
    s.Bind(1, key).Bind(2, steps);
    return Run(s, key);
}

bool LocalGameServices::Report(const std::string& key, double percent) {
    sqlite3* db = m_db.Get();
    // Tested before the clamp, which would let NaN through.
    if (!db || key.empty() || !std::isfinite(percent)) return false;
    percent = std::clamp(percent, 0.0, 100.0);
    // After 70, a report of 40 keeps 70. A report of 120 is clamped to 100 and unlocks, and a
    // later lower one does not lock it again. The revealed mark is left alone, unlike in Unlock.
    SqliteStatement s(db, "INSERT INTO achievements (key, percent, unlocked) VALUES (?1, ?2, ?2 >= 100) "
                          "ON CONFLICT(key) DO UPDATE SET percent = max(percent, ?2), "
                          "unlocked = (unlocked OR ?2 >= 100);");
    s.Bind(1, key).Bind(2, percent);
    return Run(s, key);
}

bool LocalGameServices::Reveal(const std::string& key) {
    sqlite3* db = m_db.Get();
    if (!db || key.empty()) return false;
    // A new row takes the schema's defaults for the rest: 0 percent, 0 steps and not unlocked.
    SqliteStatement s(db, "INSERT INTO achievements (key, revealed) VALUES (?1, 1) "
                          "ON CONFLICT(key) DO UPDATE SET revealed = 1;");
    s.Bind(1, key);
    return Run(s, key);
}

// Empty both for a key never written and for a database that can't be opened; callers can't tell
// the two apart.
std::optional<LocalGameServices::Achievement> LocalGameServices::FindAchievement(const std::string& key) {
    sqlite3* db = m_db.Get();
    if (!db) return std::nullopt;
    SqliteStatement s(db, "SELECT percent, steps, unlocked, revealed FROM achievements WHERE key = ?1;");
    s.Bind(1, key);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return Achievement{s.ColumnDouble(0), s.ColumnInt(1), s.ColumnInt(2) != 0, s.ColumnInt(3) != 0};
}

bool LocalGameServices::PostScore(const std::string& leaderboard, long long value) {
    sqlite3* db = m_db.Get();
    if (!db || leaderboard.empty()) return false;
    // Posting 300 after 500 keeps 500 and still returns true: the result tells that the write
    // worked, not that the score is a new best.
    SqliteStatement s(db, "INSERT INTO scores (leaderboard, best) VALUES (?1, ?2) "
                          "ON CONFLICT(leaderboard) DO UPDATE SET best = max(best, ?2);");
    s.Bind(1, leaderboard).Bind(2, value);
    if (s.Step() != SQLITE_DONE) {
        Log::Warning("[LocalGameServices] can't keep the score of '" + leaderboard + "'");
        return false;
    }
    return true;
}

std::optional<long long> LocalGameServices::BestScore(const std::string& leaderboard) {
    sqlite3* db = m_db.Get();
    if (!db) return std::nullopt;
    SqliteStatement s(db, "SELECT best FROM scores WHERE leaderboard = ?1;");
    s.Bind(1, leaderboard);
    // No row means no score yet, which stays distinct from a stored best of 0.
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return s.ColumnInt(0);
}

} // namespace engine
