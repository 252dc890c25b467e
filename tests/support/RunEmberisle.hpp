// Runs the game program itself (the headless runner and its command line), for tests of exit codes and
// of what it prints.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace engine::test {

// Runs `emberisle ARGS` with stderr joined to stdout; returns the output and sets the exit code (-1 when
// the program did not exit normally).
inline std::string RunEmberisle(const std::string& args, int& exitCode) {
    std::string cmd = std::string(EMBERISLE_BINARY) + " " + args + " 2>&1";
    std::string out;
    exitCode = -1;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace engine::test
