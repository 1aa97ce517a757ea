#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/storage/CsvTableText.h"
#include "engine/storage/DataTable.h"
#include "engine/storage/SavePart.h"
#include "engine/storage/StorageFault.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class SaveFile;

// The outcome of one asynchronous save, readable from the main thread.
class SaveTicket {
public:
    bool done() const { return m_done.load(std::memory_order_acquire); }
    bool ok() const { return m_ok.load(std::memory_order_acquire); }
    void Complete(bool ok) {
        m_ok.store(ok, std::memory_order_release);
        m_done.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_ok{false};
};

// A store of named tables of ordered entries with typed cells, kept in memory and saved to a
// SQLite file in the data folder (the working copy), or kept in the player's single save
// (attached), where its saves go with the game operation that is open. All access is on the main
// thread; the asynchronous load reads on a worker and the asynchronous save writes a snapshot on
// the store's single writer thread (attached, both run on the main thread: the save is one file).
class DataTableStore : public SavePart {
public:
    explicit DataTableStore(std::string fileName = {});
    ~DataTableStore() override; // waits for a save in flight

    // Keeps the tables in that save from now on (read at once when it is loaded).
    void AttachTo(SaveFile& save);
    bool attached() const { return m_save != nullptr; }
    // Whether the file (or the save) held tables when it was last read.
    bool hadSavedTables() const { return m_hadSavedTables; }
    // Why the last load failed (None after a good one).
    StorageFault lastLoadFault() const { return m_loadFault; }
    // A copy to fall back to when neither the working copy nor its last good copy can be read
    // (the shipped game data): the session goes on with it and it becomes the working copy.
    void SetShippedCopy(std::string path) { m_shippedCopy = std::move(path); }
    DataTableStore(const DataTableStore&) = delete;
    DataTableStore& operator=(const DataTableStore&) = delete;

    const std::string& fileName() const { return m_fileName; }
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }
    // The working copy of a file name: inside the app's data folder.
    static std::string WorkingCopyPath(std::string_view fileName);
    // Attached, the save's own path.
    std::string DataPath() const;

    // Typed cells. A read asks for a kind; a cell of another kind reads as nothing.
    // With addIfMissing, a column missing from an existing entry is added holding the kind's zero value.
    template <CellType T>
    std::optional<T> Get(std::string_view table, std::string_view entry, std::string_view column,
                         bool addIfMissing = false);
    // Sets the cell of an existing entry; false when the table or entry is missing or the column
    // holds another kind.
    bool Set(std::string_view table, std::string_view entry, std::string_view column, CellValue value);
    // Like Set, but creates the table and the entry when missing.
    bool Add(std::string_view table, std::string_view entry, std::string_view column, CellValue value);
    const CellValue* Find(std::string_view table, std::string_view entry, std::string_view column) const;

    bool TableExists(std::string_view table) const { return m_tables.Find(table) != nullptr; }
    bool EntryExists(std::string_view table, std::string_view entry) const;
    // The ordered entries of a table; null for an unknown table.
    const DataTable* Table(std::string_view table) const { return m_tables.Find(table); }
    const TableSet& tables() const { return m_tables; }
    TableSet& tables() { return m_tables; }
    void Clear() { m_tables.Clear(); }

    // Loads the working copy, once the saves already requested are on disk. Only a damaged file is
    // moved aside (to a fresh numbered "<path>.corrupt.<n>") and the last good copy ("<path>.bak",
    // kept at every load that passed the integrity check) is restored in its place; a missing file
    // is restored from that copy too. A lock, a permission or an I/O error keep the file, and saves
    // to it are refused until a load succeeds. False when nothing could be read.
    bool Load();
    // Reads another file (a shipped copy) as it is: no backup, nothing moved.
    bool LoadFrom(const std::string& path);
    // Reads on a worker thread, then raises `loaded` on the main thread; run it as a routine.
    Routine LoadAsync();
    Event<> loaded;

    // Saves synchronously; the real outcome, logged on failure.
    bool Save();
    bool SaveTo(const std::string& path);
    // Saves a snapshot of the tables as they are now, on the store's writer thread. A newer save
    // request replaces a snapshot still waiting; the ticket tells when and how it ended.
    std::shared_ptr<SaveTicket> SaveAsync();
    // Requests an async save and waits for it (a routine).
    Routine SaveAsyncRoutine();
    // Blocks until no save is waiting or running (shutdown, tests).
    void WaitForSaves();

    CsvImportResult ImportCsv(std::string_view table, std::string_view text, const CsvImportOptions& options = {});

    bool ReadSaved(SqliteDatabase& db) override;
    bool HasChanges() const override { return m_dirty; }
    bool WriteChanges(SqliteDatabase& db, std::string& error) override;
    void ChangesWritten() override { m_dirty = false; }
    void MarkAllChanged() override { m_dirty = true; }
    void TakeSnapshot() override;
    void RestoreSnapshot() override;
    void DropSnapshot() override { m_snapshot.reset(); }
    void SaveClosed() override { m_save = nullptr; }

private:
    struct Snapshot {
        TableSet tables;
        std::string path;
        uint64_t generation = 0;
        std::vector<std::shared_ptr<SaveTicket>> tickets;
    };
    bool WriteNow(const TableSet& tables, const std::string& path, uint64_t generation);
    void WriterLoop();
    struct LoadOutcome {
        bool ok = false;
        StorageFault fault = StorageFault::None;
    };
    static LoadOutcome ReadWithFallback(const std::string& path, const std::string& shipped, TableSet& out);
    bool SaveAttached();

    std::string m_fileName;
    TableSet m_tables;
    SaveFile* m_save = nullptr;
    bool m_dirty = false;
    bool m_hadSavedTables = false;
    std::unique_ptr<TableSet> m_snapshot;
    bool m_snapshotDirty = false;
    std::string m_shippedCopy;
    StorageFault m_loadFault = StorageFault::None; // main thread
    std::atomic<bool> m_refuseWrites{false};       // the working copy was not read: never write over it

    std::mutex m_fileMutex; // held while the file is written: one writer per store
    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;
    std::optional<Snapshot> m_pending;
    bool m_writing = false;
    bool m_stopWriter = false;
    uint64_t m_generation = 0;        // main thread: last generation handed out
    uint64_t m_writtenGeneration = 0; // under m_fileMutex
    bool m_lastWriteOk = true;        // under m_fileMutex
    std::thread m_writer;
    std::thread m_loader;
};

namespace detail {
void LogAddedCell(std::string_view table, std::string_view entry, std::string_view column);
}

template <CellType T>
std::optional<T> DataTableStore::Get(std::string_view table, std::string_view entry, std::string_view column,
                                     bool addIfMissing) {
    DataTable* t = m_tables.Find(table);
    TableEntry* e = t ? t->Find(entry) : nullptr;
    if (!e) return std::nullopt;
    if (const CellValue* v = e->Find(column)) {
        if (const T* typed = std::get_if<T>(v)) return *typed;
        return std::nullopt;
    }
    if (!addIfMissing) return std::nullopt;
    e->Put(column, CellValue(T{}));
    detail::LogAddedCell(table, entry, column);
    return T{};
}

} // namespace engine
