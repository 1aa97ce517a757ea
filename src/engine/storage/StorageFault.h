#pragma once

#include <string>

namespace engine {

// Why a store could not be read or written. Only Damage is proof that the file itself is bad;
// every other kind is about the moment (a lock, a full disk, a permission) and leaves the file alone.
enum class StorageFault { None, Missing, Damage, Busy, Permission, ReadOnly, Full, NotAFile, Io };

// From an SQLite result code (extended or primary) and the system error behind it.
StorageFault ClassifySqlite(int code, int systemErrno);
// "damaged", "locked by another process", ... for log lines.
const char* DescribeFault(StorageFault fault);

// Setting files aside: each copy gets a fresh number ("<path>.<tag>.<n>"), nothing is overwritten.
class SetAside {
public:
    // The next free numbered name.
    static std::string NextName(const std::string& path, const std::string& tag);
    // Moves the file (and any journal of it) to the next numbered name; "" when the move failed.
    static std::string Move(const std::string& path, const std::string& tag);
    // Keeps the `keep` newest numbered copies of that tag and drops the older ones, with a log line each.
    static void Prune(const std::string& path, const std::string& tag, int keep);
};

} // namespace engine
