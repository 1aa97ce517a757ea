/*
 * Keeps int, float and text values in a map in memory and mirrors them to the prefs table of the
 * SaveFile it is attached to. Getters answer from the map; a setter updates the map, puts the key
 * in m_changed and calls Changed, which lets the save write at once or wait for its open
 * operation. The save calls back through ReadSaved, WriteChanges and ChangesWritten, so m_changed
 * and m_clearAll must hold until its commit has succeeded. In memory-only mode m_save is null and
 * nothing is written.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SqliteDatabase.h"

namespace engine {
namespace {
PreferenceStore* g_bound = nullptr;
} // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    if (g_bound == this) g_bound = nullptr;
    // A save of its own is destroyed with the members, after this body, and calls SaveClosed from
    // its destructor, so the Detach is for a save owned elsewhere.
    if (m_save && !m_own) m_save->Detach(*this);
}

bool PreferenceStore::Open(const std::string& path) {
    if (m_save && !m_own) m_save->Detach(*this);
    m_own.reset();
    m_save = nullptr;
    m_values.clear();
    m_changed.clear();
    m_clearAll = false;
    m_memoryOnly = false;
    m_own = std::make_unique<SaveFile>();
    // The own save's stores are unused; this store takes the save's preference role.
    m_own->Detach(m_own->Preferences());
    // Attached before Open, so that the save finds this store among its parts and fills m_values
    // during the open.
    AttachTo(*m_own);
    return m_own->Open(path);
}

void PreferenceStore::OpenInMemory() {
    if (m_save && !m_own) m_save->Detach(*this);
    m_own.reset();
    m_save = nullptr;
    m_memoryOnly = true;
    m_values.clear();
    m_changed.clear();
    m_clearAll = false;
}

void PreferenceStore::AttachTo(SaveFile& save) {
    m_save = &save;
    m_memoryOnly = false;
    save.Attach(*this);
}

bool PreferenceStore::ReadSaved(SqliteDatabase& db) {
    m_values.clear();
    m_changed.clear();
    m_clearAll = false;
    SqliteStatement exists(db.Handle(), "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='prefs';");
    if (!exists.Ok() || exists.Step() != SQLITE_ROW) return false;
    // No prefs table is a normal state, as in a new save before its first write: the store is
    // empty and the read counts as good.
    if (exists.ColumnInt(0) == 0) return true;
    SqliteStatement st(db.Handle(), "SELECT key, kind, ival, fval, tval FROM prefs;");
    if (!st.Ok()) return false;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        const std::string key = st.ColumnText(0);
        // The kind is the index in the Value variant, as WriteChanges binds it: 0 for int, 1 for
        // float, 2 for text. Reordering the alternatives would misread files already saved.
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
    // The loop also ends on an error; SQLITE_DONE alone means that the rows were read to the end.
    return rc == SQLITE_DONE;
}

bool PreferenceStore::WriteChanges(SqliteDatabase& db, std::string& error) {
    // The wholesale delete comes before the per-key writes: after DeleteAll and SetInt("a", 1) the
    // table is emptied and then gets the row for "a". The other order would lose it.
    if (!db.Exec(SCHEMA) || (m_clearAll && !db.Exec("DELETE FROM prefs;"))) {
        error = db.LastError();
        return false;
    }
    SqliteStatement upsert(db.Handle(), "INSERT INTO prefs (key, kind, ival, fval, tval) VALUES (?1, ?2, ?3, ?4, ?5) "
                                        "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, ival=excluded.ival, "
                                        "fval=excluded.fval, tval=excluded.tval;");
    SqliteStatement erase(db.Handle(), "DELETE FROM prefs WHERE key = ?1;");
    if (!upsert.Ok() || !erase.Ok()) {
        db.NoteResult(sqlite3_extended_errcode(db.Handle()));
        error = db.LastError();
        return false;
    }
    for (const std::string& key : m_changed) {
        // A mark doesn't say what happened to the key; its presence in m_values decides between
        // upsert and delete. A key set and then deleted before a write ends as one DELETE, which
        // succeeds even without a row.
        auto it = m_values.find(key);
        SqliteStatement& st = it == m_values.end() ? erase : upsert;
        st.Reset();
        st.Bind(1, key);
        if (it != m_values.end()) {
            const Value& value = it->second;
            st.Bind(2, static_cast<long long>(value.index()));
            if (auto* i = std::get_if<int>(&value)) st.Bind(3, static_cast<long long>(*i));
            if (auto* f = std::get_if<float>(&value)) st.Bind(4, static_cast<double>(*f));
            if (auto* s = std::get_if<std::string>(&value)) st.Bind(5, *s);
        }
        const int rc = st.Step();
        if (rc != SQLITE_DONE) {
            db.NoteResult(sqlite3_extended_errcode(db.Handle()));
            error = "writing '" + key + "': " + db.LastError();
            return false;
        }
    }
    return true;
}

// Called after the commit, not from WriteChanges: if another part or the COMMIT itself fails, the
// marks are still there for the next attempt.
void PreferenceStore::ChangesWritten() {
    m_changed.clear();
    m_clearAll = false;
}

// Makes the next write a full one, for a save that has begun a new file holding none of the
// earlier rows.
void PreferenceStore::MarkAllChanged() {
    m_clearAll = true;
    for (const auto& [key, value] : m_values)
        m_changed.insert(key);
}

void PreferenceStore::TakeSnapshot() {
    m_snapshot = std::make_unique<Held>(Held{m_values, m_changed, m_clearAll});
}

void PreferenceStore::RestoreSnapshot() {
    if (!m_snapshot) return;
    // Keys touched since stay marked: writing a key's current value again is always right.
    std::set<std::string> touched = std::move(m_changed);
    m_values = std::move(m_snapshot->values);
    m_changed = std::move(m_snapshot->changed);
    m_changed.insert(touched.begin(), touched.end());
    m_clearAll = m_snapshot->clearAll || m_clearAll;
    m_snapshot.reset();
}

void PreferenceStore::DropSnapshot() {
    m_snapshot.reset();
}

void PreferenceStore::Changed() {
    if (m_save) m_save->Changed();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    m_values[std::string(key)] = value;
    m_changed.insert(std::string(key));
    Changed();
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    m_values[std::string(key)] = value;
    m_changed.insert(std::string(key));
    Changed();
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    m_values[std::string(key)] = std::string(value);
    m_changed.insert(std::string(key));
    Changed();
}

// Kinds are not converted: after SetFloat("x", 2.0f), GetInt("x", 7) gives 7, the same as for a
// missing key.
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
    if (m_values.erase(std::string(key)) == 0) return;
    m_changed.insert(std::string(key));
    Changed();
}

void PreferenceStore::DeleteAll() {
    m_values.clear();
    m_changed.clear();
    m_clearAll = true;
    Changed();
}

bool PreferenceStore::Save() {
    if (m_memoryOnly) return true;
    if (!m_save) return false;
    if (m_save->InOperation()) return true;
    // A write that failed earlier is tried again here.
    if (HasChanges()) m_save->Changed();
    // The retry's outcome is read from the state: a failed write leaves the marks in place.
    // healthy() covers the whole save, so another part's failed write makes this false too.
    return m_save->loaded() && m_save->healthy() && !HasChanges();
}

PreferenceStore& PreferenceStore::Current() {
    if (g_bound) return *g_bound;
    // Built on first use and never deleted. Values set in it are not carried over by a later Bind.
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
