/*
 * Takes a non-blocking `flock` on a file in the data folder and keeps its descriptor open for as
 * long as the lock is held; `Release` unlocks and closes it.
 */
#include "engine/storage/DataFolderLock.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataFolderLock::~DataFolderLock() {
    Release();
}

bool DataFolderLock::Acquire(const std::string& folder) {
    // A `flock` belongs to the open file, so this object's own earlier lock would block a second
    // `Acquire` of the same folder.
    Release();
    const std::string path = folder + "/" + FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[DataFolderLock] can't make '" + path + "': " + std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because `close` may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            Log::Error("[DataFolderLock] another game is running on the data folder '" + folder + "'");
        else
            Log::Error("[DataFolderLock] can't lock '" + path + "': " + std::strerror(err));
        return false;
    }
    m_fd = fd;
    return true;
}

void DataFolderLock::Release() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace engine
