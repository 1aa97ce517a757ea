#pragma once

#include "engine/storage/DataFolderLock.h"

#include <sqlite3.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace storagetest {

// Another process holding an exclusive SQLite lock on a file until this object goes away.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            sqlite3* db = nullptr;
            const bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                            sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
            const char c = ok ? '1' : '0';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char c = '0';
        m_locked = m_pid > 0 && read(ready[0], &c, 1) == 1 && c == '1';
        close(ready[0]);
    }
    ~LockHolder() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

// Another game holding the lock on a data folder until this object goes away.
class FolderLockHolder {
public:
    explicit FolderLockHolder(const std::string& folder) {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            engine::DataFolderLock lock;
            const char c = lock.Acquire(folder) ? '1' : '0';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char c = '0';
        m_locked = m_pid > 0 && read(ready[0], &c, 1) == 1 && c == '1';
        close(ready[0]);
    }
    ~FolderLockHolder() { Release(); }
    FolderLockHolder(const FolderLockHolder&) = delete;
    FolderLockHolder& operator=(const FolderLockHolder&) = delete;
    bool locked() const { return m_locked; }
    // Ends that game as a kill would.
    void Release() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

// Runs `body` in a child process without root's right to ignore file modes (the tests run as
// root, where a mode of 0600 denies nothing); true when it returned true.
template <class Body> bool RunWithoutRoot(Body body) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace storagetest
