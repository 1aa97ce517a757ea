/*
 * Keeps analytics events as rows of a local SQLite table. LogEvent turns the parameters into JSON,
 * inserts the row and then trims the oldest ones; Rows reads back what is left.
 */
#include "engine/services/LocalAnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <nlohmann/json.hpp>

namespace engine {

LocalAnalyticsService::LocalAnalyticsService()
    : m_db(kFileName, "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "name TEXT NOT NULL, parameters TEXT NOT NULL, time TEXT NOT NULL);") {}

std::string LocalAnalyticsService::ToJson(const std::vector<Parameter>& parameters) {
    // Ordered: the analytics side reads the parameters in the order they were given.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // A name given twice keeps its first place but takes the last value.
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { json[p.name] = v; }, p.value);
    // Invalid UTF-8 is replaced by a substitute character; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    const Settings& settings = Settings::Get();
    if (!settings.GetBool("analytics", true)) return false;
    sqlite3* db = m_db.Get();
    if (!db) return false;
    SqliteStatement insert(db, "INSERT INTO events (name, parameters, time) "
                               "VALUES (?1, ?2, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'));");
    insert.Bind(1, name).Bind(2, ToJson(parameters));
    if (insert.Step() != SQLITE_DONE) {
        Log::Warning("[LocalAnalyticsService] can't write the event '" + name + "'");
        return false;
    }
    // At least 1, so a zero or negative setting can't make the trim delete the row just written.
    const long long maxRows = std::max(1, settings.GetInt("analytics_max_rows", kDefaultMaxRows));
    // Works on ids, not on a row count: with a newest id of 10005 and a limit of 10000, ids up to
    // 5 go.
    SqliteStatement trim(db, "DELETE FROM events WHERE id <= (SELECT max(id) FROM events) - ?1;");
    trim.Bind(1, maxRows);
    // The result is not checked: the event is already stored, so a failed trim does not turn the
    // call into a failure.
    trim.Step();
    return true;
}

std::vector<LocalAnalyticsService::Row> LocalAnalyticsService::Rows() {
    std::vector<Row> rows;
    sqlite3* db = m_db.Get();
    if (!db) return rows;
    SqliteStatement select(db, "SELECT id, name, parameters, time FROM events ORDER BY id;");
    while (select.Step() == SQLITE_ROW)
        rows.push_back({select.ColumnInt(0), select.ColumnText(1), select.ColumnText(2), select.ColumnText(3)});
    return rows;
}

} // namespace engine
