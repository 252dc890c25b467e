// Opened without blocking, so that a pipe with no writer cannot stop the start; the kind of file is
// checked on the open descriptor, so a link swapped in between cannot slip a device past the check.
#include "engine/app/TextFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileReadResult Failure(FileReadStatus status, int error, std::string why) { return {status, error, std::move(why)}; }

FileReadResult SystemFailure(const char* what, const std::string& path) {
    int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return Failure(FileReadStatus::Missing, error, fmt::format("cannot open '{}': {}", path, std::strerror(error)));
    return Failure(FileReadStatus::Failed, error, fmt::format("cannot {} '{}': {}", what, path, std::strerror(error)));
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    auto notRegular = [&](mode_t mode) {
        return Failure(FileReadStatus::NotRegular, 0, fmt::format("'{}' is {}, not a file", path, KindOf(mode)));
    };
    // A device is not even opened (opening some has effects of its own); the check on the open
    // descriptor below is the one that counts.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notRegular(st.st_mode);
    Descriptor file{-1};
    do file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) return SystemFailure("open", path);
    if (::fstat(file.fd, &st) != 0) return SystemFailure("examine", path);
    if (!S_ISREG(st.st_mode)) return notRegular(st.st_mode);
    auto tooLarge = [&] {
        return Failure(FileReadStatus::TooLarge, 0,
                       fmt::format("'{}' is larger than the {} bytes allowed for it", path, maxBytes));
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    out.reserve(static_cast<std::size_t>(st.st_size));
    // Read to the end rather than trusting the size: the file may still be growing.
    char buffer[16384];
    while (true) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            out.clear();
            return SystemFailure("read", path);
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            out.clear();
            return tooLarge();
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return {};
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& whyNot) {
    FileReadResult result = ReadRegularFile(path, kMaxContentFileBytes, out);
    if (!result.ok()) whyNot = result.why;
    return result.ok();
}

}  // namespace engine
