// The save loop child (child/SaveLoop.cpp) as the kill tests start it: a folder for it, starting it with
// its standard output on a pipe, and reading the generations it reports saved.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <unistd.h>

#include "tests/engine/store/TempFolder.hpp"

extern "C" char** environ;

namespace robust {

// A killed process leaves the page cache to the kernel, so nothing here depends on syncs reaching a disk:
// a memory file system, where there is one, keeps a thousand saves from waiting on a real disk.
class KillFolder {
public:
    KillFolder() {
        std::string pattern = "/dev/shm/emberisle-kill-XXXXXX";
        if (::access("/dev/shm", W_OK) == 0 && ::mkdtemp(pattern.data())) path_ = pattern;
        else path_ = fallback_.path();
    }
    ~KillFolder() {
        if (path_ == fallback_.path()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    engine::test::TempFolder fallback_;
    std::string path_;
};

struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of the child's standard output
};

inline Child StartSaveLoop(const std::string& folder, int firstGeneration) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::string program = EMBERISLE_SAVE_LOOP, first = std::to_string(firstGeneration), where = folder;
    char* argv[] = {program.data(), where.data(), first.data(), nullptr};
    // posix_spawn is fork and exec without copying this (sanitized, large) process's page tables first.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Every generation the child reported; the last one counts. Blocks until the first report or the end.
inline int ReadReports(int fd, bool waitForOne, int last) {
    int generation;
    if (waitForOne) {
        if (::read(fd, &generation, sizeof generation) == sizeof generation) last = generation;
    }
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    while (::read(fd, &generation, sizeof generation) == sizeof generation) last = generation;
    return last;
}

}  // namespace robust
