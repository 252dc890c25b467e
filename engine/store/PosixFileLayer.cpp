// POSIX calls, retried on EINTR. A sync opens the file again: the data written through the closed
// descriptor is still in the page cache, and fsync on any descriptor of the file flushes it.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/store/FileLayer.hpp"

namespace engine {
namespace {

// Reads errno at the moment of the call, so callers build the reason before ::close or any other
// call that could overwrite it. With ENOENT, "cannot open" and "a/b" give "cannot open 'a/b': "
// plus the system's text.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

// The caller owns the returned descriptor and must close it; a negative result leaves errno set
// for Reason. `mode` matters only when flags hold O_CREAT, and O_CLOEXEC keeps the descriptor from
// leaking into programs started by exec.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Shared by SyncFile and SyncFolder, which differ in flags: O_DIRECTORY makes the open fail on
// anything but a folder, and it also marks the case in which EINVAL is tolerated below.
bool SyncPath(const std::string& path, int flags, const char* what, std::string& why) {
    int fd = OpenRetrying(path.c_str(), flags);
    if (fd < 0) return why = Reason(std::string("cannot open ") + what, path), false;
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    // Some file systems cannot sync a folder; that is no reason to call the save failed.
    bool ok = rc == 0 || (errno == EINVAL && (flags & O_DIRECTORY));
    if (!ok) why = Reason(std::string("cannot sync ") + what, path);
    ::close(fd);
    return ok;
}

class PosixFileLayer final : public FileLayer {
public:
    // `out` is cleared only once the file is open, so Missing leaves it as it was, while a failed
    // read may leave the part read so far. An empty file is Ok with empty text.
    ReadStatus ReadFile(const std::string& path, std::string& out, std::string& why) override {
        int fd = OpenRetrying(path.c_str(), O_RDONLY);
        if (fd < 0) {
            // ENOTDIR: a part of the path is a file, so there is no saved store to protect either.
            if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
            why = Reason("cannot open", path);
            return ReadStatus::Failed;
        }
        out.clear();
        char buffer[16384];
        while (true) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = Reason("cannot read", path);
                ::close(fd);
                return ReadStatus::Failed;
            }
            if (n == 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return ReadStatus::Ok;
    }

    // Folders count as well as files, and a stat that fails for whatever reason gives false.
    bool Exists(const std::string& path) override {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }

    // Makes each parent before its child, since mkdir creates one level only. The search starts at
    // pos + 1, which skips a leading slash: "/a/b" tries "/a", then, when find gives npos, the
    // whole "/a/b".
    bool CreateFolders(const std::string& path, std::string& why) override {
        std::string partial;
        std::size_t pos = 0;
        while (pos != std::string::npos) {
            pos = path.find('/', pos + 1);
            partial = path.substr(0, pos);
            if (partial.empty()) continue;
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return why = Reason("cannot create the folder", partial), false;
        }
        // EEXIST is also what mkdir reports when a plain file has the name, so the loop alone does
        // not prove that the path is a folder.
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return why = "'" + path + "' is not a folder", false;
        return true;
    }

    bool WriteFile(const std::string& path, const std::string& data, std::string& why) override {
        int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return why = Reason("cannot create", path), false;
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
        // offset 4 with 6 left. Empty data skips the loop and leaves an empty file.
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = Reason("cannot write", path);
                ::close(fd);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        // Some file systems report a delayed write error only at close, so its result counts as
        // part of the write.
        if (::close(fd) != 0) return why = Reason("cannot write", path), false;
        return true;
    }

    bool SyncFile(const std::string& path, std::string& why) override { return SyncPath(path, O_WRONLY, "file", why); }

    bool Rename(const std::string& from, const std::string& to, std::string& why) override {
        if (::rename(from.c_str(), to.c_str()) != 0) return why = Reason("cannot rename '" + from + "' to", to), false;
        return true;
    }

    bool SyncFolder(const std::string& path, std::string& why) override {
        return SyncPath(path, O_RDONLY | O_DIRECTORY, "folder", why);
    }

    // A file that is already gone counts as removed, so the cleanup after a failed save also works
    // when the temporary file was never created.
    bool RemoveFile(const std::string& path, std::string& why) override {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return why = Reason("cannot remove", path), false;
        return true;
    }
};

}  // namespace

std::unique_ptr<FileLayer> MakePosixFileLayer() { return std::make_unique<PosixFileLayer>(); }

}  // namespace engine
