/*
 * Sits between SQLite and the system's VFS: each opened file is a small header followed by the
 * system's own file object, and the file methods forward to that object. Write alone adds a
 * decision, checking growth against one budget shared by all open files. The budget and the system
 * VFS are static because SQLite's file callbacks get no pointer to this object, so keep one
 * instance alive at a time and close its connections before it goes.
 */
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace storagetest {

// An SQLite file layer over the system's that runs out of disk on demand: once a budget is set,
// writes that grow files by more than the budget in total fail with SQLITE_FULL, as on a full disk
// (rewriting pages already on disk still works). Registered as the default while alive.
class FaultVfs {
public:
    FaultVfs() {
        s_real = sqlite3_vfs_find(nullptr);
        // Copying the system's table keeps its other entries, such as delete and access checks,
        // working unchanged; only the name, file size and open call differ.
        m_vfs = *s_real;
        m_vfs.zName = "pool-fault";
        // SQLite allocates this many bytes per file, so it must cover the header and the system's
        // object behind it.
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
        s_budget.store(-1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
        s_budget.store(-1);
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Bytes the files may still grow by; -1 for no limit.
    void SetFreeBytes(long long bytes) { s_budget.store(bytes); }

private:
    // base must stay first: SQLite hands back a sqlite3_file pointer that is cast to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        std::memset(f->real, 0, static_cast<size_t>(s_real->szOsFile));
        const int rc = s_real->xOpen(s_real, name, f->real, flags, outFlags);
        // Null methods after a failed open tell SQLite not to call Close on this file.
        f->base.pMethods = rc == SQLITE_OK && f->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
        return Real(f)->pMethods->xRead(Real(f), buf, n, off);
    }
    static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
        const long long budget = s_budget.load();
        if (budget >= 0) {
            sqlite3_int64 size = 0;
            Real(f)->pMethods->xFileSize(Real(f), &size);
            // Growth is measured from the current end, so a gap counts too: 4096 bytes at offset
            // 8192 of a 4096-byte file grow it by 8192. A budget of 10000 then drops to 1808,
            // while a rewrite at offset 0 costs nothing.
            const long long growth = off + n > size ? off + n - size : 0;
            if (growth > 0) {
                // A refused write leaves both the file and the budget untouched, so a smaller one
                // may still fit.
                if (growth > budget) return SQLITE_FULL;
                s_budget.store(budget - growth);
            }
        }
        return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
    }
    // Shrinking a file gives nothing back to the budget.
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

    // Version 1 ends at DeviceCharacteristics, so SQLite doesn't use the null shared-memory and
    // mapping entries after it.
    static inline const sqlite3_io_methods kMethods = {1,
                                                       &Close,
                                                       &Read,
                                                       &Write,
                                                       &Truncate,
                                                       &Sync,
                                                       &FileSize,
                                                       &Lock,
                                                       &Unlock,
                                                       &CheckReservedLock,
                                                       &FileControl,
                                                       &SectorSize,
                                                       &DeviceCharacteristics,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline std::atomic<long long> s_budget{-1};
    // SQLite keeps a pointer to this struct while it is registered, hence no copying.
    sqlite3_vfs m_vfs{};
};

} // namespace storagetest
