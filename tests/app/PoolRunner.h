#pragma once

#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace apptest {

// Runs the built program with these arguments (no shell) and these environment variables removed,
// its output in `output`; the exit code, -1 if it died.
inline int RunPool(const std::vector<std::string>& args, std::string& output,
                   const std::vector<std::string>& unset = {}) {
    testsupport::TempDir dir;
    const std::string file = dir.File("out.txt");
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        for (const auto& name : unset)
            unsetenv(name.c_str());
        FILE* f = std::fopen(file.c_str(), "w");
        if (!f) _exit(126);
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(POOL_BINARY));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(POOL_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    std::ifstream in(file);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace apptest
