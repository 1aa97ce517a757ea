/*
 * Sorts SQLite failures into the few kinds the storage code acts on, and manages the numbered
 * copies of files that were set aside. The copies have no index: Numbers scans the directory for
 * names of the right form, and both the next free name and the choice of what to prune come from
 * that sorted list.
 */
#include "engine/storage/StorageFault.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace engine {

StorageFault ClassifySqlite(int code, int systemErrno) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return StorageFault::None;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StorageFault::Damage;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StorageFault::Busy;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StorageFault::Permission;
    case SQLITE_READONLY:
        return StorageFault::ReadOnly;
    case SQLITE_FULL:
        return StorageFault::Full;
    case SQLITE_CANTOPEN:
        // SQLITE_CANTOPEN alone doesn't say why, so the system error decides; without a known one
        // it stays Io.
        if (systemErrno == EACCES || systemErrno == EPERM) return StorageFault::Permission;
        if (systemErrno == EISDIR) return StorageFault::NotAFile;
        if (systemErrno == EROFS) return StorageFault::ReadOnly;
        return StorageFault::Io;
    case SQLITE_IOERR:
        if (systemErrno == ENOSPC) return StorageFault::Full;
        if (systemErrno == EACCES || systemErrno == EPERM) return StorageFault::Permission;
        return StorageFault::Io;
    default:
        return StorageFault::Io;
    }
}

const char* DescribeFault(StorageFault fault) {
    switch (fault) {
    case StorageFault::None:
        return "fine";
    case StorageFault::Missing:
        return "missing";
    case StorageFault::Damage:
        return "damaged";
    case StorageFault::Busy:
        return "locked by another process";
    case StorageFault::Permission:
        return "not accessible (permission denied)";
    case StorageFault::ReadOnly:
        return "read-only";
    case StorageFault::Full:
        return "on a full disk";
    case StorageFault::NotAFile:
        return "not a file";
    case StorageFault::Io:
        return "unreadable (input/output error)";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about a kind left out.
    return "unreadable";
}

namespace {

// The numbers already used for this path and tag.
std::vector<int> Numbers(const std::string& path, const std::string& tag) {
    namespace fs = std::filesystem;
    std::vector<int> found;
    const fs::path p(path);
    const std::string prefix = p.filename().string() + "." + tag + ".";
    std::error_code ec;
    // A bare file name has no parent path, so its copies are looked for in the current directory.
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    // The error_code forms don't throw on a file system error: a directory that can't be listed
    // ends the scan with what was found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        // Nine digits at most keep stoi within int (999999999 fits). For "a.db" and tag "old",
        // "a.db.old.12" gives 12, while "a.db.old.12-journal" is passed over.
        if (rest.empty() || rest.size() > 9 ||
            !std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.push_back(std::stoi(rest));
    }
    // Directory order is unspecified; NextName needs the highest number last and Prune the oldest
    // first.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

std::string SetAside::NextName(const std::string& path, const std::string& tag) {
    const auto used = Numbers(path, tag);
    // Counts on from the highest number and leaves gaps alone: 1, 2 and 5 lead to 6, so a higher
    // number means a later copy.
    return path + "." + tag + "." + std::to_string(used.empty() ? 1 : used.back() + 1);
}

std::string SetAside::Move(const std::string& path, const std::string& tag) {
    const std::string target = NextName(path, tag);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        Log::Error("[SetAside] can't move '" + path + "' aside: " + ec.message());
        return {};
    }
    // A journal belongs to the file it was written for; it goes along so it is never replayed into another.
    std::filesystem::rename(path + "-journal", target + "-journal", ec);
    return target;
}

void SetAside::Prune(const std::string& path, const std::string& tag, int keep) {
    auto used = Numbers(path, tag);
    if (static_cast<int>(used.size()) <= keep) return;
    // Cuts the list down to the copies to delete, the lowest numbers: with 1 to 12 and keep 10,
    // the size becomes 2 and copies 1 and 2 go.
    used.resize(used.size() - static_cast<size_t>(keep));
    for (int n : used) {
        const std::string old = path + "." + tag + "." + std::to_string(n);
        std::remove(old.c_str());
        std::remove((old + "-journal").c_str());
        Log::Warning("[SetAside] dropped the old copy '" + old + "' (only the newest " + std::to_string(keep) +
                     " are kept)");
    }
}

} // namespace engine
