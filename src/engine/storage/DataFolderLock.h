#pragma once

#include <string>

namespace engine {

// One running game per data folder: an exclusive lock on "<folder>/.lock", held while the game
// runs and dropped by the system when the process ends, however it ends.
class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = ".lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False when another process holds the folder (or the lock file can't be made); logged.
    bool Acquire(const std::string& folder);
    void Release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace engine
