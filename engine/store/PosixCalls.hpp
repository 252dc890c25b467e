// The system calls under the POSIX file layer, one function each, so that a test can watch the calls a
// save really makes (in which order, on which file) and fail any of them with an errno. The game uses
// System(), the calls themselves; a replacement sets errno and returns -1 to fail, as the calls do.
#pragma once

#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace engine {

struct PosixCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, void* buffer, std::size_t size)> read;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
    std::function<int(int fd, int operation)> flock;

    static PosixCalls System();
};

}  // namespace engine
