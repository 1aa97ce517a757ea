#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace storagetest {

// Runs `write` (a loop that never returns) in a child process and kills it with SIGKILL after
// `after`, as a crash or a killed app would, mid-write.
template <class Write> void KillWriterAfter(std::chrono::milliseconds after, Write write) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        write();
        _exit(0);
    }
    std::this_thread::sleep_for(after);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace storagetest
