#include "engine/storage/DataTableStore.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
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

DataTableStore::~DataTableStore() {
    {
        std::lock_guard lock(m_queueMutex);
        m_stopWriter = true;
    }
    m_queueCv.notify_all();
    if (m_writer.joinable()) m_writer.join();
    if (m_loader.joinable()) m_loader.join();
}

std::string DataTableStore::WorkingCopyPath(std::string_view fileName) {
    const std::string& dir = ApplicationInfo::Get().dataPath;
    return dir.empty() ? std::string(fileName) : dir + "/" + std::string(fileName);
}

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

bool DataTableStore::ReadWithFallback(const std::string& path, TableSet& out) {
    std::string error;
    std::error_code ec;
    if (TableFile::Read(path, out, error)) {
        // The last copy known to be good, for when this one gets damaged.
        std::filesystem::copy_file(path, path + ".bak", std::filesystem::copy_options::overwrite_existing, ec);
        return true;
    }
    if (!std::filesystem::exists(path, ec) && !std::filesystem::exists(path + ".bak", ec)) {
        Log::Warning("[DataTableStore] no tables at '" + path + "'");
        return false;
    }
    if (std::filesystem::exists(path, ec)) {
        Log::Error("[DataTableStore] '" + path + "' " + error + "; kept as '" + path + ".corrupt'");
        std::filesystem::rename(path, path + ".corrupt", ec);
        std::remove((path + "-journal").c_str());
    }
    const std::string backup = path + ".bak";
    std::string backupError;
    if (TableFile::Read(backup, out, backupError)) {
        std::filesystem::copy_file(backup, path, std::filesystem::copy_options::overwrite_existing, ec);
        Log::Warning("[DataTableStore] restored '" + path + "' from its last good copy");
        return true;
    }
    Log::Error("[DataTableStore] no good copy of '" + path + "'; starting with empty tables");
    out.Clear();
    return false;
}

bool DataTableStore::Load() {
    // A save still queued holds an older state: written after the read, it would put that state back.
    WaitForSaves();
    const std::string path = DataPath();
    std::lock_guard file(m_fileMutex);
    return ReadWithFallback(path, m_tables);
}

bool DataTableStore::LoadFrom(const std::string& path) {
    std::string error;
    if (TableFile::Read(path, m_tables, error)) return true;
    Log::Error("[DataTableStore] can't load '" + path + "': " + error);
    return false;
}

Routine DataTableStore::LoadAsync() {
    struct Job {
        TableSet tables;
        bool ok = false;
        std::atomic<bool> done{false};
    };
    auto job = std::make_shared<Job>();
    WaitForSaves();
    if (m_loader.joinable()) m_loader.join();
    const std::string path = DataPath();
    m_loader = std::thread([this, job, path] {
        std::lock_guard file(m_fileMutex);
        job->ok = ReadWithFallback(path, job->tables);
        job->done.store(true, std::memory_order_release);
    });
    const std::thread::id loader = m_loader.get_id();
    while (!job->done.load(std::memory_order_acquire))
        co_await NextFrame{};
    // A later load may have joined this reader already and started its own.
    if (m_loader.get_id() == loader) m_loader.join();
    m_tables = std::move(job->tables);
    loaded.Fire();
}

bool DataTableStore::WriteNow(const TableSet& tables, const std::string& path, uint64_t generation) {
    std::lock_guard file(m_fileMutex);
    if (generation < m_writtenGeneration) return m_lastWriteOk; // a newer state is already on disk
    std::string error;
    bool ok = TableFile::Write(path, tables, error);
    if (!ok) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            // A damaged file can't take a write; keep it for inspection and write a fresh one.
            Log::Error("[DataTableStore] '" + path + "' " + error + "; kept as '" + path + ".corrupt'");
            std::filesystem::rename(path, path + ".corrupt", ec);
            SqliteDatabase::RemoveFiles(path);
            error.clear();
            ok = TableFile::Write(path, tables, error);
        }
        if (!ok) Log::Error("[DataTableStore] saving '" + path + "' failed: " + error);
    }
    m_writtenGeneration = generation;
    m_lastWriteOk = ok;
    return ok;
}

bool DataTableStore::Save() {
    return SaveTo(DataPath());
}

bool DataTableStore::SaveTo(const std::string& path) {
    uint64_t generation;
    {
        std::lock_guard lock(m_queueMutex);
        generation = ++m_generation;
    }
    return WriteNow(m_tables, path, generation);
}

std::shared_ptr<SaveTicket> DataTableStore::SaveAsync() {
    auto ticket = std::make_shared<SaveTicket>();
    Snapshot snap{m_tables, DataPath(), 0, {}};
    {
        std::lock_guard lock(m_queueMutex);
        snap.generation = ++m_generation;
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
    m_queueCv.wait(lock, [&] { return !m_pending && !m_writing; });
}

CsvImportResult DataTableStore::ImportCsv(std::string_view table, std::string_view text,
                                          const CsvImportOptions& options) {
    return CsvTableText::Import(m_tables, table, text, options);
}

} // namespace engine
