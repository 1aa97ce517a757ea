/*
 * Keeps a set of tables in memory and moves it to and from disk, either in a file of its own or,
 * once attached, through a `SaveFile`. For its own file, `Load` and `LoadAsync` share
 * `ReadWithFallback`, which can fall back from the working file to its .bak copy and the shipped
 * copy. `Save` writes on the calling thread and `SaveAsync` on a writer thread; both end in
 * `WriteNow`, where generation numbers keep an older state from replacing a newer one.
 * m_queueMutex guards the queue and m_fileMutex the file, and the two are never held together.
 */
#include "engine/storage/DataTableStore.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/TableFile.h"

#include <filesystem>

namespace engine {

namespace detail {
void LogAddedCell(std::string_view table, std::string_view entry, std::string_view column) {
    Log::Warning("[DataTableStore] added missing cell '" + std::string(column) + "' to '" + std::string(table) + "/" +
                 std::string(entry) + "'");
}
} // namespace detail

DataTableStore::DataTableStore(std::string fileName) : m_fileName(std::move(fileName)) {}

// The writer loop leaves only when nothing is pending, so a queued save is still written before
// the join returns.
DataTableStore::~DataTableStore() {
    {
        std::lock_guard lock(m_queueMutex);
        m_stopWriter = true;
    }
    m_queueCv.notify_all();
    if (m_writer.joinable()) m_writer.join();
    if (m_loader.joinable()) m_loader.join();
    if (m_save) m_save->Detach(*this);
}

// From here on `DataPath`, `Load` and the saves go through `save` instead of a file of this
// store's own.
void DataTableStore::AttachTo(SaveFile& save) {
    m_save = &save;
    save.Attach(*this);
}

std::string DataTableStore::DataPath() const {
    return m_save ? m_save->path() : WorkingCopyPath(m_fileName);
}

std::string DataTableStore::WorkingCopyPath(std::string_view fileName) {
    const std::string& dir = ApplicationInfo::Get().dataPath;
    return dir.empty() ? std::string(fileName) : dir + "/" + std::string(fileName);
}

// Changes entries that exist and never makes one; a column the entry lacks is added. A value of
// another kind is refused, since `index()` tells which type the value holds.
bool DataTableStore::Set(std::string_view table, std::string_view entry, std::string_view column, CellValue value) {
    DataTable* t = m_tables.Find(table);
    TableEntry* e = t ? t->Find(entry) : nullptr;
    if (!e || column.empty()) return false;
    if (CellValue* old = e->Find(column)) {
        if (old->index() != value.index()) return false;
        *old = std::move(value);
        return true;
    }
    e->Put(column, std::move(value));
    return true;
}

// Unlike `Set`, makes the table and the entry when they are missing; the kind rule is the same.
bool DataTableStore::Add(std::string_view table, std::string_view entry, std::string_view column, CellValue value) {
    if (table.empty() || entry.empty() || column.empty()) return false;
    TableEntry& e = m_tables.GetOrAdd(table).GetOrAdd(entry);
    if (CellValue* old = e.Find(column)) {
        if (old->index() != value.index()) return false;
        *old = std::move(value);
        return true;
    }
    e.Put(column, std::move(value));
    return true;
}

const CellValue* DataTableStore::Find(std::string_view table, std::string_view entry, std::string_view column) const {
    const DataTable* t = m_tables.Find(table);
    const TableEntry* e = t ? t->Find(entry) : nullptr;
    return e ? e->Find(column) : nullptr;
}

bool DataTableStore::EntryExists(std::string_view table, std::string_view entry) const {
    const DataTable* t = m_tables.Find(table);
    return t && t->Find(entry);
}

namespace {

// A plain file copy written beside the target and renamed over it, so a kill leaves one or the other.
bool CopyWhole(const std::string& from, const std::string& to) {
    std::error_code ec;
    const std::string temp = to + ".new";
    std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) std::filesystem::rename(temp, to, ec);
    if (ec) std::remove(temp.c_str());
    return !ec;
}

// The session plays on from the shipped copy, in memory only: the working copy stays as it is.
bool ReadShippedOnly(const std::string& path, const std::string& shipped, TableSet& out) {
    std::string error;
    if (!shipped.empty() && TableFile::Read(shipped, out, error)) {
        Log::Warning("[DataTableStore] playing on from the shipped copy of '" + path + "' this session");
        return true;
    }
    out.Clear();
    return false;
}

// Picks the faults that don't prove the file absent or broken. Such a file may still hold good
// data, so callers neither move it aside nor write over it.
bool Transient(StorageFault fault) {
    return fault != StorageFault::None && fault != StorageFault::Missing && fault != StorageFault::Damage;
}

} // namespace

// `ok` says that `out` holds tables, `fault` whether the file may be written: both can be set,
// when the shipped copy is played while the working file can't be read. Callers hold m_fileMutex.
DataTableStore::LoadOutcome DataTableStore::ReadWithFallback(const std::string& path, const std::string& shipped,
                                                             TableSet& out) {
    std::string error;
    StorageFault fault = StorageFault::None;
    const std::string backup = path + ".bak";
    if (TableFile::Read(path, out, error, &fault)) {
        // Read passed the full integrity check: this is the last copy known to be good.
        if (!CopyWhole(path, backup))
            Log::Warning("[DataTableStore] can't refresh the last good copy of '" + path + "'");
        return {true, StorageFault::None};
    }
    if (Transient(fault)) {
        Log::Error("[DataTableStore] '" + path + "' is " + DescribeFault(fault) +
                   "; it is kept as it is and nothing is written to it this session");
        return {ReadShippedOnly(path, shipped, out), fault};
    }
    if (fault == StorageFault::Damage) {
        const std::string kept = SetAside::Move(path, "corrupt");
        // The damaged file couldn't be moved. Io counts as Transient, so the caller then refuses
        // writes and the file isn't overwritten.
        if (kept.empty()) {
            out.Clear();
            return {false, StorageFault::Io};
        }
        Log::Error("[DataTableStore] '" + path + "' " + error + "; kept as '" + kept + "'");
        SetAside::Prune(path, "corrupt", SaveFile::KEPT_CORRUPT_COPIES);
    }
    std::string backupError;
    StorageFault backupFault = StorageFault::None;
    if (TableFile::Read(backup, out, backupError, &backupFault)) {
        if (!CopyWhole(backup, path))
            Log::Warning("[DataTableStore] can't put the last good copy back at '" + path + "'");
        Log::Warning("[DataTableStore] restored '" + path + "' from its last good copy");
        return {true, StorageFault::None};
    }
    // With the shipped tables written to `path` now, the next good load would copy them over this
    // backup, so the session stays in memory.
    if (Transient(backupFault)) {
        Log::Error("[DataTableStore] the last good copy of '" + path + "' is " + DescribeFault(backupFault) +
                   "; nothing is written this session");
        return {ReadShippedOnly(path, shipped, out), backupFault};
    }
    std::string shippedError;
    if (!shipped.empty() && TableFile::Read(shipped, out, shippedError)) {
        // A failed write only warns: the tables are in memory and a later save can still make the
        // file.
        std::string writeError;
        if (!TableFile::Write(path, out, writeError))
            Log::Warning("[DataTableStore] can't write the shipped copy to '" + path + "': " + writeError);
        Log::Warning("[DataTableStore] no good copy of '" + path + "'; playing on from the shipped copy");
        return {true, StorageFault::None};
    }
    out.Clear();
    // Neither Missing nor Damage counts as Transient, so saving stays allowed after this and can
    // make a new file.
    if (fault == StorageFault::Missing && backupFault == StorageFault::Missing) {
        Log::Warning("[DataTableStore] no tables at '" + path + "'");
        return {false, StorageFault::Missing};
    }
    Log::Error("[DataTableStore] no good copy of '" + path + "'; starting with empty tables");
    return {false, fault};
}

bool DataTableStore::Load() {
    if (m_save) {
        // The save read the tables when it opened; what is held since is never older than the file.
        m_loadFault = m_save->loaded() ? StorageFault::None : m_save->fault();
        return m_save->loaded();
    }
    // A save still queued holds an older state: written after the read, it would put that state back.
    WaitForSaves();
    const std::string path = DataPath();
    std::lock_guard file(m_fileMutex);
    const LoadOutcome outcome = ReadWithFallback(path, m_shippedCopy, m_tables);
    m_loadFault = outcome.fault;
    m_hadSavedTables = outcome.ok;
    // Set while m_fileMutex is held, so a write that waits for the file sees the outcome of this
    // read.
    m_refuseWrites.store(Transient(outcome.fault), std::memory_order_release);
    return outcome.ok;
}

bool DataTableStore::LoadFrom(const std::string& path) {
    std::string error;
    // Read into a separate set, so a failure leaves the current tables as they were. No fallback
    // is tried and the write refusal isn't changed.
    TableSet read;
    if (TableFile::Read(path, read, error)) {
        m_tables = std::move(read);
        return true;
    }
    Log::Error("[DataTableStore] can't load '" + path + "': " + error);
    return false;
}

Routine DataTableStore::LoadAsync() {
    // Shared by the routine and the reader thread through a `shared_ptr`, so it lives until both
    // are finished with it. The thread fills `tables` and `outcome` before it stores `done`, and
    // the routine reads them only after seeing it.
    struct Job {
        TableSet tables;
        LoadOutcome outcome;
        std::atomic<bool> done{false};
    };
    if (m_save) {
        Load();
        loaded.Fire();
        co_return;
    }
    auto job = std::make_shared<Job>();
    WaitForSaves();
    // Assigning to a `std::thread` that is still joinable ends the program, so an earlier reader
    // is joined first.
    if (m_loader.joinable()) m_loader.join();
    const std::string path = DataPath();
    const std::string shipped = m_shippedCopy;
    // The reader fills the job instead of m_tables, which the calling thread may use in the
    // meantime.
    m_loader = std::thread([this, job, path, shipped] {
        std::lock_guard file(m_fileMutex);
        job->outcome = ReadWithFallback(path, shipped, job->tables);
        m_refuseWrites.store(Transient(job->outcome.fault), std::memory_order_release);
        job->done.store(true, std::memory_order_release);
    });
    const std::thread::id loader = m_loader.get_id();
    while (!job->done.load(std::memory_order_acquire))
        co_await NextFrame{};
    // A later load may have joined this reader already and started its own.
    if (m_loader.get_id() == loader) m_loader.join();
    m_tables = std::move(job->tables);
    m_loadFault = job->outcome.fault;
    m_hadSavedTables = job->outcome.ok;
    loaded.Fire();
}

bool DataTableStore::WriteNow(const TableSet& tables, const std::string& path, uint64_t generation) {
    std::lock_guard file(m_fileMutex);
    // If `SaveAsync` took generation 4 and `Save` then took 5 and reached the file first, 4 < 5
    // drops the older write, which reports how the newer one went.
    if (generation < m_writtenGeneration) return m_lastWriteOk; // a newer state is already on disk
    // Only the file that couldn't be read is protected; `SaveTo` with another path still writes.
    if (m_refuseWrites.load(std::memory_order_acquire) && path == DataPath()) {
        Log::Error("[DataTableStore] '" + path + "' was not read this session; it is not written over");
        m_writtenGeneration = generation;
        m_lastWriteOk = false;
        return false;
    }
    std::string error;
    StorageFault fault = StorageFault::None;
    bool ok = TableFile::Write(path, tables, error, &fault);
    if (!ok && fault == StorageFault::Damage) {
        // Proven damage can't take a write: keep the file for inspection and write a fresh one.
        const std::string kept = SetAside::Move(path, "corrupt");
        if (!kept.empty()) {
            Log::Error("[DataTableStore] '" + path + "' is damaged; kept as '" + kept + "'");
            SetAside::Prune(path, "corrupt", SaveFile::KEPT_CORRUPT_COPIES);
            SqliteDatabase::RemoveFiles(path);
            error.clear();
            ok = TableFile::Write(path, tables, error, &fault);
        }
    }
    if (!ok)
        Log::Error("[DataTableStore] saving '" + path + "' failed: the file is " + DescribeFault(fault) + " (" + error +
                   "); the last saved state stays on disk");
    // Recorded after a failure too, so an older snapshot still can't follow a newer one to disk.
    m_writtenGeneration = generation;
    m_lastWriteOk = ok;
    return ok;
}

bool DataTableStore::SaveAttached() {
    if (&m_save->Tables() != this) {
        // Another store holds the save's player tables now; this one's rows would go nowhere.
        Log::Error("[DataTableStore] a save of tables that are no longer the save's own; nothing is written");
        return false;
    }
    m_dirty = true;
    return m_save->Changed();
}

bool DataTableStore::ReadSaved(SqliteDatabase& db) {
    m_dirty = false;
    m_tables.Clear();
    m_hadSavedTables = false;
    // A save without the table schema is not an error; the store starts empty.
    if (!TableFile::HasSchema(db)) return true;
    std::string error;
    if (!TableFile::ReadFrom(db, m_tables, error)) {
        Log::Error("[DataTableStore] the saved tables can't be read: " + error);
        return false;
    }
    m_hadSavedTables = !m_tables.tables().empty();
    return true;
}

bool DataTableStore::WriteChanges(SqliteDatabase& db, std::string& error) {
    return TableFile::WriteTo(db, m_tables, error);
}

void DataTableStore::TakeSnapshot() {
    m_snapshot = std::make_unique<TableSet>(m_tables);
    m_snapshotDirty = m_dirty;
}

void DataTableStore::RestoreSnapshot() {
    if (!m_snapshot) return;
    m_tables = std::move(*m_snapshot);
    m_snapshot.reset();
    // Stays dirty if either state was: a store written since the snapshot goes back to unsaved
    // changes when the snapshot was dirty.
    m_dirty = m_dirty || m_snapshotDirty;
}

bool DataTableStore::Save() {
    return SaveTo(DataPath());
}

bool DataTableStore::SaveTo(const std::string& path) {
    // An attached store writes through the save only for the save's own path; another path gets a
    // file of its own.
    if (m_save && path == DataPath()) return SaveAttached();
    uint64_t generation;
    {
        std::lock_guard lock(m_queueMutex);
        generation = ++m_generation;
    }
    return WriteNow(m_tables, path, generation);
}

std::shared_ptr<SaveTicket> DataTableStore::SaveAsync() {
    auto ticket = std::make_shared<SaveTicket>();
    if (m_save) {
        ticket->Complete(SaveAttached());
        return ticket;
    }
    // Copied on the calling thread, so the tables may change while the writer works.
    Snapshot snap{m_tables, DataPath(), 0, {}};
    {
        std::lock_guard lock(m_queueMutex);
        snap.generation = ++m_generation;
        // While A is being written and B waits, a request C takes B's place and its tickets; both
        // then complete with the result of C.
        if (m_pending) {
            // Only the newest state matters; the older request ends with it.
            snap.tickets = std::move(m_pending->tickets);
        }
        snap.tickets.push_back(ticket);
        m_pending = std::move(snap);
        if (!m_writer.joinable()) m_writer = std::thread([this] { WriterLoop(); });
    }
    m_queueCv.notify_all();
    return ticket;
}

void DataTableStore::WriterLoop() {
    std::unique_lock lock(m_queueMutex);
    while (true) {
        m_queueCv.wait(lock, [&] { return m_pending.has_value() || m_stopWriter; });
        if (!m_pending) return;
        Snapshot snap = std::move(*m_pending);
        m_pending.reset();
        // Set before the unlock, so `WaitForSaves` never sees an empty queue while the taken
        // snapshot is still unwritten.
        m_writing = true;
        lock.unlock();
        const bool ok = WriteNow(snap.tables, snap.path, snap.generation);
        for (auto& t : snap.tickets)
            t->Complete(ok);
        lock.lock();
        m_writing = false;
        m_queueCv.notify_all();
    }
}

Routine DataTableStore::SaveAsyncRoutine() {
    auto ticket = SaveAsync();
    while (!ticket->done())
        co_await NextFrame{};
}

void DataTableStore::WaitForSaves() {
    std::unique_lock lock(m_queueMutex);
    // Blocks until the queue is empty and the last write is over; the tickets are complete by
    // then.
    m_queueCv.wait(lock, [&] { return !m_pending && !m_writing; });
}

CsvImportResult DataTableStore::ImportCsv(std::string_view table, std::string_view text,
                                          const CsvImportOptions& options) {
    // Merges in memory only; the disk is reached with the next save.
    return CsvTableText::Import(m_tables, table, text, options);
}

} // namespace engine
