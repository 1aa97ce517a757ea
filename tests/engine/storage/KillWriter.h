#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Trials of each kill test: 10, or POOL_KILL_TRIALS for a long run.
inline int KillTrials() {
    const char* set = std::getenv("POOL_KILL_TRIALS");
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : 10;
}

using Report = std::function<void(const std::string&)>;

// A child that reports this first has finished its start; with `fromReady` the kill's delay counts
// from then, so the kills fall among the operations rather than in the start.
inline constexpr const char* kReady = "ready";

// Like KillWriterAfter, where `work(report)` tells the parent, line by line, each result it saw
// confirmed; the lines that arrived before the kill, in order.
template <class Work>
std::vector<std::string> KillAfterReports(std::chrono::microseconds after, Work work, bool fromReady = false) {
    std::vector<std::string> lines;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return lines;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "no fork";
        return lines;
    }
    if (pid == 0) {
        close(pipeFds[0]);
        const int out = pipeFds[1];
        work([out](const std::string& line) {
            const std::string text = line + "\n";
            if (write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(2);
        });
        for (;;)
            pause();
    }
    close(pipeFds[1]);
    std::string all;
    char buf[4096];
    ssize_t n;
    while (fromReady && all.find('\n') == std::string::npos) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        if (poll(&ready, 1, 20000) <= 0 || (n = read(pipeFds[0], buf, sizeof buf)) <= 0) break;
        all.append(buf, static_cast<size_t>(n));
    }
    std::this_thread::sleep_for(after);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
        all.append(buf, static_cast<size_t>(n));
    const std::string readyLine = std::string(kReady) + "\n";
    if (fromReady && all.rfind(readyLine, 0) == 0) all.erase(0, readyLine.size());
    close(pipeFds[0]);
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    return lines;
}

} // namespace storagetest
