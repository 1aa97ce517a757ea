/*
 * Opens a service's SQLite file on the first `Get` and runs its schema; later calls return the
 * same handle. A failure is remembered, so further calls return null without retrying or logging
 * until `Close` clears it.
 */
#include "engine/services/LocalServiceDatabase.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <filesystem>

namespace engine {

std::string LocalServiceDatabase::Path() const {
    return ApplicationInfo::Get().dataPath + "/" + m_fileName;
}

sqlite3* LocalServiceDatabase::Get() {
    if (m_db.IsOpen()) return m_db.Handle();
    if (m_failed) return nullptr;
    if (ApplicationInfo::Get().dataPath.empty()) {
        Log::Error("[LocalServiceDatabase] no data folder; '" + m_fileName + "' keeps nothing this run");
        m_failed = true;
        return nullptr;
    }
    const std::string path = Path();
    std::error_code ec;
    std::filesystem::create_directories(ApplicationInfo::Get().dataPath, ec);
    if (!m_db.Open(path) || !m_db.Exec(m_schema)) {
        Log::Error("[LocalServiceDatabase] '" + m_fileName + "' can't be used; nothing is kept in it this run");
        // The open may have worked and just the schema failed, so the connection is closed before
        // giving up.
        m_db.Close();
        m_failed = true;
        return nullptr;
    }
    return m_db.Handle();
}

void LocalServiceDatabase::Close() {
    m_db.Close();
    m_failed = false;
}

} // namespace engine
