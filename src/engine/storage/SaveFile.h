#pragma once

#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/StorageFault.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class DataTableStore;
class PreferenceStore;
class SavePart;

// The player's single save: one SQLite file holding the preferences and the player tables, written
// one game operation per transaction. Only proven damage sets the file aside (as a fresh numbered
// ".corrupt" copy); a lock, a permission, a full disk or an I/O error keep it where it is. The last
// good copy (".bak") is taken only from a load that passed the full integrity check.
class SaveFile {
public:
    // Older builds kept the preferences and the player tables in two files; they are read into the
    // save once and then kept as numbered ".old" copies.
    struct LegacyFiles {
        std::string preferences;
        std::string tables;
    };
    static constexpr int KEPT_CORRUPT_COPIES = 10;

    SaveFile();
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    void SetLegacyFiles(LegacyFiles legacy) { m_legacy = std::move(legacy); }
    // Opens (creating, restoring from the last good copy or migrating) and reads every attached part.
    // False when the save couldn't be read: the session then plays on from memory and writes nothing,
    // so the stored progress is never replaced by a fresh start.
    bool Open(const std::string& path);
    void Close();
    bool loaded() const { return m_loaded; }
    // Why the last open or write failed (None when it didn't).
    StorageFault fault() const { return m_fault; }
    const std::string& path() const { return m_path; }

    // The stores kept in this save.
    PreferenceStore& Preferences() { return *m_prefs; }
    DataTableStore& Tables() { return *m_tablesPart; }
    // Makes `store` the save's player tables (the catalogue's own store, whoever binds it), read at
    // once; the save's own store takes the role back when that one goes away.
    void AdoptTables(DataTableStore& store);

    // Parts beyond the two stores (tests); read at once when the save is loaded.
    void Attach(SavePart& part);
    void Detach(SavePart& part);

    // Units of work (SaveOperation is the usual way in).
    void Begin();
    bool Commit();
    void Undo();
    bool InOperation() const { return m_depth > 0; }
    // A part changed: written now, or with the operation that is open.
    bool Changed();
    // The last write reached the file.
    bool healthy() const { return m_healthy; }

    // The save the game's code uses (bound at start-up).
    static SaveFile* Current();
    static void Bind(SaveFile* save);

private:
    bool OpenChecked(bool& damaged);
    bool Migrate();
    void SetLegacyAside();
    bool StartFresh();
    bool WriteAll(std::string& error);
    bool Write();
    void ReadParts();
    void Unavailable(const std::string& why);

    std::string m_path;
    LegacyFiles m_legacy;
    SqliteDatabase m_db;
    bool m_loaded = false;
    bool m_healthy = true;
    bool m_refusalLogged = false;
    StorageFault m_fault = StorageFault::None;
    int m_depth = 0;
    std::vector<SavePart*> m_parts;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<DataTableStore> m_tables;
    DataTableStore* m_tablesPart = nullptr;
};

} // namespace engine
