#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>

namespace engine {
namespace {
PreferenceStore* g_bound = nullptr;
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                                "ival INTEGER, fval REAL, tval TEXT);";
} // namespace

bool PreferenceStore::Open(const std::string& path) {
    m_values.clear();
    m_healthy = true;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (m_db.Open(path) && m_db.Exec(kSchema) && LoadAll()) return true;
    m_db.Close();
    m_values.clear();
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::rename(path, path + ".corrupt", ec);
        if (ec) {
            // Never delete what can't be set aside: it may be the player's only copy.
            Log::Error("[PreferenceStore] '" + path + "' is unreadable and can't be moved aside (" + ec.message() +
                       "); preferences stay in memory");
            OpenInMemory();
            return false;
        }
        Log::Error("[PreferenceStore] '" + path + "' is unreadable; kept as '" + path + ".corrupt', starting afresh");
    }
    SqliteDatabase::RemoveFiles(path);
    if (m_db.Open(path) && m_db.Exec(kSchema)) return true;
    Log::Error("[PreferenceStore] can't create '" + path + "'; preferences stay in memory");
    OpenInMemory();
    return false;
}

void PreferenceStore::OpenInMemory() {
    m_values.clear();
    m_db.Open(":memory:");
    m_db.Exec(kSchema);
}

bool PreferenceStore::LoadAll() {
    SqliteStatement st(m_db.Handle(), "SELECT key, kind, ival, fval, tval FROM prefs;");
    if (!st.Ok()) return false;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        const std::string key = st.ColumnText(0);
        switch (st.ColumnInt(1)) {
        case 0:
            m_values[key] = static_cast<int>(st.ColumnInt(2));
            break;
        case 1:
            m_values[key] = static_cast<float>(st.ColumnDouble(3));
            break;
        default:
            m_values[key] = st.ColumnText(4);
            break;
        }
    }
    return rc == SQLITE_DONE;
}

void PreferenceStore::Write(std::string_view key, const Value& value) {
    m_values[std::string(key)] = value;
    if (!m_db.IsOpen()) return;
    SqliteStatement st(m_db.Handle(),
                       "INSERT INTO prefs (key, kind, ival, fval, tval) VALUES (?1, ?2, ?3, ?4, ?5) "
                       "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, ival=excluded.ival, fval=excluded.fval, "
                       "tval=excluded.tval;");
    st.Bind(1, key).Bind(2, static_cast<long long>(value.index()));
    if (auto* i = std::get_if<int>(&value)) st.Bind(3, static_cast<long long>(*i));
    if (auto* f = std::get_if<float>(&value)) st.Bind(4, static_cast<double>(*f));
    if (auto* s = std::get_if<std::string>(&value)) st.Bind(5, *s);
    if (st.Step() != SQLITE_DONE) {
        m_healthy = false;
        Log::Error("[PreferenceStore] writing '" + std::string(key) + "' failed: " + m_db.LastError());
    }
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(std::string(key));
    if (it == m_values.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(std::string(key));
    if (it == m_values.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(std::string(key));
    if (it == m_values.end()) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return m_values.count(std::string(key)) > 0;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    m_values.erase(std::string(key));
    if (!m_db.IsOpen()) return;
    SqliteStatement st(m_db.Handle(), "DELETE FROM prefs WHERE key = ?1;");
    st.Bind(1, key);
    if (st.Step() != SQLITE_DONE) m_healthy = false;
}

void PreferenceStore::DeleteAll() {
    m_values.clear();
    if (m_db.IsOpen() && !m_db.Exec("DELETE FROM prefs;")) m_healthy = false;
}

bool PreferenceStore::Save() {
    return m_db.IsOpen() && m_healthy;
}

PreferenceStore& PreferenceStore::Current() {
    if (g_bound) return *g_bound;
    static PreferenceStore* memory = [] {
        auto* s = new PreferenceStore();
        s->OpenInMemory();
        return s;
    }();
    return *memory;
}

void PreferenceStore::Bind(PreferenceStore* store) {
    g_bound = store;
}

} // namespace engine
