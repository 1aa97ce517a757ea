/*
 * Keeps the player's preferences and tables in one SQLite file, through the parts registered in
 * m_parts. Open looks for a usable state in a fixed order: the file itself, its ".bak" copy, the
 * older files, then an empty save; success sets m_loaded, without which Write refuses. Parts
 * report edits through Changed, which writes at once unless Begin has opened an operation; then
 * the outermost Commit writes. WriteAll puts the parts' changes into one transaction, so they
 * reach the file together or not at all, and the parts drop their marks only after the commit.
 */
#include "engine/storage/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/storage/DataTableStore.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SavePart.h"
#include "engine/storage/TableFile.h"

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

SaveFile* g_bound = nullptr;

// Copies a whole database through SQLite (so the copy is consistent and synced) into `to`,
// written beside it and renamed over it.
bool CopyDatabase(sqlite3* from, const std::string& to) {
    // A leftover of an interrupted copy is removed first. The target stays untouched until the
    // rename, so a copy that fails halfway leaves the earlier one in place.
    const std::string temp = to + ".new";
    SqliteDatabase::RemoveFiles(temp);
    SqliteDatabase dest;
    if (!dest.Open(temp)) return false;
    sqlite3_backup* backup = sqlite3_backup_init(dest.Handle(), "main", from, "main");
    bool ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    // Finish stands left of the && so that it runs even after a failed step: it frees the backup
    // object and reports errors of the copy.
    if (backup) ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    dest.Close();
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, to, ec);
    if (!ok || ec) {
        SqliteDatabase::RemoveFiles(temp);
        return false;
    }
    return true;
}

// Opens a file that must already exist and checks it whole.
StorageFault OpenAndCheck(SqliteDatabase& db, const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tells a path that can't be examined from an absent one: Open may replace an absent save but
    // must keep one it merely can't reach.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return ec == std::errc::permission_denied ? StorageFault::Permission : StorageFault::Io;
    if (!std::filesystem::exists(status)) return StorageFault::Missing;
    if (!std::filesystem::is_regular_file(status)) return StorageFault::NotAFile;
    if (!db.Open(path, false)) return db.LastFault();
    const StorageFault fault = db.IntegrityCheck();
    if (fault != StorageFault::None) db.Close();
    return fault;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

} // namespace

SaveFile::SaveFile() : m_prefs(std::make_unique<PreferenceStore>()), m_tables(std::make_unique<DataTableStore>()) {
    m_tablesPart = m_tables.get();
    m_prefs->AttachTo(*this);
    m_tables->AttachTo(*this);
}

SaveFile::~SaveFile() {
    if (g_bound == this) g_bound = nullptr;
    // Parts that outlive the save (a catalogue's store) must not reach it any more.
    const std::vector<SavePart*> parts = std::move(m_parts);
    m_parts.clear();
    for (SavePart* part : parts)
        part->SaveClosed();
    // With null here, a Detach made during the teardown can't match the tables part and attach the
    // save's own store again.
    m_tablesPart = nullptr;
    m_tables.reset();
    m_prefs.reset();
}

void SaveFile::AdoptTables(DataTableStore& store) {
    if (m_tablesPart == &store) return;
    m_parts.erase(std::remove(m_parts.begin(), m_parts.end(), m_tablesPart), m_parts.end());
    m_tablesPart = &store;
    store.AttachTo(*this);
}

SaveFile* SaveFile::Current() {
    return g_bound;
}
void SaveFile::Bind(SaveFile* save) {
    g_bound = save;
}

void SaveFile::Attach(SavePart& part) {
    if (std::find(m_parts.begin(), m_parts.end(), &part) == m_parts.end()) m_parts.push_back(&part);
    if (m_loaded) part.ReadSaved(m_db);
}

void SaveFile::Detach(SavePart& part) {
    m_parts.erase(std::remove(m_parts.begin(), m_parts.end(), &part), m_parts.end());
    // When an adopted store leaves, the save's own store takes the role back and, if the save is
    // loaded, is read from the file. Changes the leaving store had not written are not carried
    // over.
    if (&part == m_tablesPart && m_tables && m_tablesPart != m_tables.get()) {
        m_tablesPart = m_tables.get();
        Attach(*m_tables);
    }
}

void SaveFile::Close() {
    m_db.Close();
    m_loaded = false;
}

void SaveFile::Unavailable(const std::string& why) {
    Log::Error("[SaveFile] '" + m_path + "' " + why + "; it is kept as it is and this session is not saved");
    m_loaded = false;
}

bool SaveFile::Open(const std::string& path) {
    Close();
    m_path = path;
    m_fault = StorageFault::None;
    m_healthy = true;
    m_refusalLogged = false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);

    bool damaged = false;
    if (OpenChecked(damaged)) return true;
    // Only a missing or damaged file may be replaced. A lock or a permission error says nothing
    // about the content, so the file stays and the session runs unsaved.
    if (!damaged && m_fault != StorageFault::Missing) {
        Unavailable(std::string("is ") + DescribeFault(m_fault));
        return false;
    }
    if (damaged) {
        const std::string kept = SetAside::Move(path, "corrupt");
        if (kept.empty()) {
            Unavailable("is damaged and can't be moved aside");
            return false;
        }
        Log::Error("[SaveFile] '" + path + "' is damaged; kept as '" + kept + "'");
        SetAside::Prune(path, "corrupt", KEPT_CORRUPT_COPIES);
    }
    // Missing or set aside: the last good copy comes first, then an older build's files, then a new save.
    SqliteDatabase backup;
    const std::string bak = path + ".bak";
    const StorageFault bakFault = OpenAndCheck(backup, bak);
    if (bakFault == StorageFault::None) {
        const bool copied = CopyDatabase(backup.Handle(), path);
        backup.Close();
        if (copied && OpenChecked(damaged)) {
            Log::Warning("[SaveFile] restored '" + path + "' from its last good copy");
            return true;
        }
        Unavailable("can't be restored from its last good copy");
        return false;
    }
    // The copy may be good but out of reach for now. Starting a new save here would lose it,
    // because the next successful open refreshes ".bak" from that new save.
    if (bakFault != StorageFault::Missing && bakFault != StorageFault::Damage) {
        m_fault = bakFault;
        Unavailable(std::string("is missing and its last good copy is ") + DescribeFault(bakFault));
        return false;
    }
    if (!damaged && (Exists(m_legacy.preferences) || Exists(m_legacy.tables))) {
        if (!Migrate()) return false;
        if (OpenChecked(damaged)) return true;
        Unavailable("can't be read after moving the older files into it");
        return false;
    }
    return StartFresh();
}

// The way an existing file becomes the loaded save, whether found, restored or migrated. The copy
// is refreshed here and not on later writes, so ".bak" holds the state as of the last checked
// open.
bool SaveFile::OpenChecked(bool& damaged) {
    damaged = false;
    m_fault = OpenAndCheck(m_db, m_path);
    if (m_fault != StorageFault::None) {
        damaged = m_fault == StorageFault::Damage;
        return false;
    }
    // Only a file that passed the whole check becomes the last good copy.
    if (!CopyDatabase(m_db.Handle(), m_path + ".bak"))
        Log::Warning("[SaveFile] can't refresh the last good copy of '" + m_path + "'");
    m_loaded = true;
    ReadParts();
    SetLegacyAside();
    return true;
}

void SaveFile::ReadParts() {
    for (SavePart* part : m_parts)
        if (!part->ReadSaved(m_db)) Log::Error("[SaveFile] part of '" + m_path + "' can't be read");
}

bool SaveFile::StartFresh() {
    // The main file is missing or moved aside by now, so this clears leftovers under its name. No
    // ".bak" is made here; the next checked open makes it.
    SqliteDatabase::RemoveFiles(m_path);
    if (!m_db.Open(m_path)) {
        m_fault = m_db.LastFault();
        Unavailable(std::string("can't be created: ") + DescribeFault(m_fault));
        return false;
    }
    m_loaded = true;
    ReadParts();
    return true;
}

bool SaveFile::Migrate() {
    // Each older file is read only when it passes the whole check; a damaged one is kept aside and
    // the tables fall back to their last good copy, as the older build would have done.
    auto source = [](const std::string& file, std::initializer_list<std::string> candidates, std::string& chosen,
                     StorageFault& transient) {
        // A missing or damaged candidate leads to the next one, and `chosen` stays empty if none
        // is usable. Other faults end the search: falling back to the tables' ".bak" would skip
        // newer data in a file that is just out of reach.
        for (const std::string& c : candidates) {
            SqliteDatabase db;
            const StorageFault f = OpenAndCheck(db, c);
            if (f == StorageFault::None) {
                chosen = c;
                return;
            }
            if (f == StorageFault::Damage) {
                const std::string kept = SetAside::Move(c, "corrupt");
                Log::Error("[SaveFile] '" + c + "' is damaged; kept as '" + kept + "'");
            } else if (f != StorageFault::Missing) {
                transient = f;
                Log::Error("[SaveFile] '" + c + "' is " + DescribeFault(f) + "; " + file + " is not moved yet");
                return;
            }
        }
    };
    std::string prefsFrom, tablesFrom;
    StorageFault transient = StorageFault::None;
    if (!m_legacy.preferences.empty()) source("the older preferences", {m_legacy.preferences}, prefsFrom, transient);
    if (!m_legacy.tables.empty() && transient == StorageFault::None)
        source("the older player tables", {m_legacy.tables, m_legacy.tables + ".bak"}, tablesFrom, transient);
    // A save made without the unreachable file would open normally next time, and SetLegacyAside
    // would then move that file away with its content never taken.
    if (transient != StorageFault::None) {
        m_fault = transient;
        Unavailable("can't take the older files yet");
        return false;
    }

    const std::string temp = m_path + ".new";
    SqliteDatabase::RemoveFiles(temp);
    SqliteDatabase db;
    // Attached before the transaction: a database can't be attached or detached inside one.
    bool ok = db.Open(temp);
    if (ok && !prefsFrom.empty()) {
        SqliteStatement attach(db.Handle(), "ATTACH DATABASE ?1 AS old;");
        attach.Bind(1, prefsFrom);
        ok = attach.Step() == SQLITE_DONE;
    }
    ok = ok && db.Exec("BEGIN IMMEDIATE;") && db.Exec(PreferenceStore::SCHEMA);
    if (ok && !prefsFrom.empty())
        ok = db.Exec(
            "INSERT INTO prefs (key, kind, ival, fval, tval) SELECT key, kind, ival, fval, tval FROM old.prefs;");
    if (ok && !tablesFrom.empty()) {
        TableSet tables;
        std::string error;
        ok = TableFile::Read(tablesFrom, tables, error) && TableFile::WriteTo(db, tables, error);
        if (!ok) Log::Error("[SaveFile] the older player tables can't be moved: " + error);
    }
    ok = ok && db.Exec("COMMIT;");
    // Read before the DETACH, whose own result could replace it.
    const StorageFault fault = db.LastFault();
    if (!prefsFrom.empty()) db.Exec("DETACH DATABASE old;");
    db.Close();
    std::error_code ec;
    // Nothing stands at m_path until this rename, so an interrupted move starts again from the
    // older files at the next open.
    if (ok) std::filesystem::rename(temp, m_path, ec);
    if (!ok || ec) {
        SqliteDatabase::RemoveFiles(temp);
        m_fault = fault == StorageFault::None ? StorageFault::Io : fault;
        Unavailable(std::string("can't be made from the older files: ") + DescribeFault(m_fault));
        return false;
    }
    Log::Warning("[SaveFile] moved the older preferences and player tables into '" + m_path + "'");
    return true;
}

void SaveFile::SetLegacyAside() {
    for (const std::string& file :
         {m_legacy.preferences, m_legacy.tables, m_legacy.tables.empty() ? std::string() : m_legacy.tables + ".bak"}) {
        if (!Exists(file)) continue;
        const std::string kept = SetAside::Move(file, "old");
        if (!kept.empty()) Log::Info("[SaveFile] the older '" + file + "' is kept as '" + kept + "'");
    }
}

void SaveFile::Begin() {
    if (m_depth++ == 0)
        for (SavePart* part : m_parts)
            part->TakeSnapshot();
}

bool SaveFile::Commit() {
    if (m_depth == 0) return Write();
    // Begin, Begin, Commit leaves m_depth at 1 and writes nothing, so true here means only that
    // the inner operation ended. The second Commit reaches 0 and writes.
    if (--m_depth > 0) return true;
    // The snapshots go before the write, so a failed write can't be undone: the new values stay in
    // memory, still marked, for the next try.
    for (SavePart* part : m_parts)
        part->DropSnapshot();
    return Write();
}

void SaveFile::Undo() {
    if (m_depth == 0) return;
    if (m_depth > 1) {
        // An inner operation can't be undone alone; the outer one decides.
        --m_depth;
        // The inner operation's changes stay in the parts, and a later outer Commit writes them.
        Log::Warning("[SaveFile] an inner operation can't be undone on its own");
        return;
    }
    m_depth = 0;
    for (SavePart* part : m_parts)
        part->RestoreSnapshot();
}

bool SaveFile::Changed() {
    return m_depth > 0 ? true : Write();
}

bool SaveFile::WriteAll(std::string& error) {
    // IMMEDIATE takes the write lock at once, so a file locked by another writer fails here,
    // before a part has written anything.
    if (!m_db.Exec("BEGIN IMMEDIATE;")) {
        error = m_db.LastError();
        return false;
    }
    bool ok = true;
    for (SavePart* part : m_parts)
        if (ok && part->HasChanges()) ok = part->WriteChanges(m_db, error);
    if (ok && !m_db.Exec("COMMIT;")) {
        ok = false;
        error = m_db.LastError();
    }
    if (!ok) {
        const StorageFault fault = m_db.LastFault();
        // SQLite ends the transaction itself after some errors, such as a full disk; autocommit is
        // then on again and a ROLLBACK would fail. The fault is read above first, since this Exec
        // could replace it.
        if (!sqlite3_get_autocommit(m_db.Handle())) m_db.Exec("ROLLBACK;");
        m_fault = fault == StorageFault::None ? StorageFault::Io : fault;
        return false;
    }
    for (SavePart* part : m_parts)
        part->ChangesWritten();
    m_fault = StorageFault::None;
    return true;
}

bool SaveFile::Write() {
    if (!m_loaded) {
        if (!m_refusalLogged)
            Log::Error("[SaveFile] '" + m_path +
                       "' was not loaded; nothing is written this session, so the stored "
                       "save stays as it is");
        m_refusalLogged = true;
        m_healthy = false;
        return false;
    }
    // Nothing to write counts as success without a transaction, and m_healthy keeps its last
    // value.
    if (std::none_of(m_parts.begin(), m_parts.end(), [](SavePart* p) { return p->HasChanges(); })) return true;
    std::string error;
    if (WriteAll(error)) {
        if (!m_healthy) Log::Info("[SaveFile] '" + m_path + "' is saved again");
        m_healthy = true;
        return true;
    }
    if (m_fault == StorageFault::Damage) {
        // Proven damage: keep the file for inspection and write what is held into a new one.
        m_db.Close();
        const std::string kept = SetAside::Move(m_path, "corrupt");
        if (!kept.empty()) {
            Log::Error("[SaveFile] '" + m_path + "' is damaged; kept as '" + kept + "', writing a new one");
            SetAside::Prune(m_path, "corrupt", KEPT_CORRUPT_COPIES);
            SqliteDatabase::RemoveFiles(m_path);
            if (m_db.Open(m_path)) {
                // The new file is empty, while the marks cover just the edits since the last
                // commit: with 200 values held and one changed, only that one would be written.
                // Marking everything writes all 200.
                for (SavePart* part : m_parts)
                    part->MarkAllChanged();
                if (WriteAll(error)) {
                    m_healthy = true;
                    return true;
                }
            }
        } else if (!m_db.Open(m_path, false)) {
            m_loaded = false;
        }
    }
    Log::Error("[SaveFile] saving '" + m_path + "' failed: the file is " + DescribeFault(m_fault) + " (" + error +
               "); the last saved state stays on disk and the save is tried again with the next change");
    // The parts still hold their marks, so the next Changed or outermost Commit writes these
    // changes along with the new ones.
    m_healthy = false;
    return false;
}

} // namespace engine
