/*
 * Keeps scheduled notifications as database rows and hands them out once their fire time has
 * passed; channels live in memory only, so a channel has to be registered again in each run before
 * `Schedule` accepts a notification for it. A row starts with shown = 0, `TakeDue` returns it and
 * sets shown to 1, and `CancelAllDisplayed` deletes it. Fire times are compared against `Now`.
 * When the database can't be opened, scheduling returns false and the lists come back empty.
 */
#include "engine/services/LocalNotificationService.h"

#include "engine/core/Log.h"

#include <chrono>

namespace engine {

LocalNotificationService::LocalNotificationService()
    : m_db(kFileName, "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "channel TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, small_icon TEXT NOT NULL, "
                      "large_icon TEXT NOT NULL, fire_time INTEGER NOT NULL, shown INTEGER NOT NULL DEFAULT 0);") {}

int64_t LocalNotificationService::Now() const {
    // The injected clock wins when one is set; otherwise the system clock is cut down to whole
    // seconds, the unit of fire_time.
    if (now) return now();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void LocalNotificationService::RegisterChannel(const Channel& channel) {
    m_channels.try_emplace(channel.id, channel);
}

const LocalNotificationService::Channel* LocalNotificationService::FindChannel(const std::string& id) const {
    auto it = m_channels.find(id);
    return it == m_channels.end() ? nullptr : &it->second;
}

bool LocalNotificationService::Schedule(Notification n) {
    if (!FindChannel(n.channel)) {
        Log::Error("[LocalNotificationService] no channel '" + n.channel + "'; the notification is not scheduled");
        return false;
    }
    sqlite3* db = m_db.Get();
    if (!db) return false;
    SqliteStatement insert(db, "INSERT INTO notifications (channel, title, text, small_icon, large_icon, fire_time) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
    // The id and shown columns are left to the table's defaults, so `n.id` is ignored.
    insert.Bind(1, n.channel).Bind(2, n.title).Bind(3, n.text).Bind(4, n.smallIcon).Bind(5, n.largeIcon);
    insert.Bind(6, static_cast<long long>(n.fireTime));
    if (insert.Step() != SQLITE_DONE) {
        Log::Error("[LocalNotificationService] can't write the notification");
        return false;
    }
    return true;
}

namespace {
std::vector<LocalNotificationService::Notification> Read(SqliteStatement& select) {
    std::vector<LocalNotificationService::Notification> out;
    while (select.Step() == SQLITE_ROW)
        out.push_back({select.ColumnInt(0), select.ColumnText(1), select.ColumnText(2), select.ColumnText(3),
                       select.ColumnText(4), select.ColumnText(5), select.ColumnInt(6)});
    return out;
}
constexpr const char* kColumns =
    "SELECT id, channel, title, text, small_icon, large_icon, fire_time FROM notifications ";
} // namespace

std::vector<LocalNotificationService::Notification> LocalNotificationService::TakeDue() {
    sqlite3* db = m_db.Get();
    if (!db) return {};
    // Read once, so that the select and the update share one bound: with two readings, a row
    // falling due in between would be marked shown without being returned.
    const long long now = Now();
    SqliteStatement select(db, std::string(kColumns) + "WHERE shown = 0 AND fire_time <= ?1 ORDER BY fire_time, id;");
    select.Bind(1, now);
    auto due = Read(select);
    SqliteStatement mark(db, "UPDATE notifications SET shown = 1 WHERE shown = 0 AND fire_time <= ?1;");
    mark.Bind(1, now);
    mark.Step();
    return due;
}

void LocalNotificationService::CancelAllDisplayed() {
    sqlite3* db = m_db.Get();
    if (!db) return;
    // The shown test also catches rows already handed out whose time lies ahead again because the
    // clock was set back.
    SqliteStatement remove(db, "DELETE FROM notifications WHERE shown = 1 OR fire_time <= ?1;");
    remove.Bind(1, static_cast<long long>(Now()));
    remove.Step();
}

std::vector<LocalNotificationService::Notification> LocalNotificationService::Pending() {
    sqlite3* db = m_db.Get();
    if (!db) return {};
    SqliteStatement select(db, std::string(kColumns) + "ORDER BY fire_time, id;");
    return Read(select);
}

} // namespace engine
