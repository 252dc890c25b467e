// POSIX calls, retried on EINTR. A sync opens the file again: the data written through the closed
// descriptor is still in the page cache, and fsync on any descriptor of the file flushes it. Nothing is
// ever opened for writing through a symbolic link: a new file is created exclusively, and its sync opens
// it with O_NOFOLLOW.
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/app/TextFile.hpp"
#include "engine/store/FileLayer.hpp"

namespace engine {

PosixCalls PosixCalls::System() {
    return {
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .read = [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
        .write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        .fsync = [](int fd) { return ::fsync(fd); },
        .close = [](int fd) { return ::close(fd); },
        .rename = [](const char* from, const char* to) { return ::rename(from, to); },
        .unlink = [](const char* path) { return ::unlink(path); },
        .flock = [](int fd, int operation) { return ::flock(fd, operation); },
    };
}

namespace {

// Reads errno at the moment of the call, so callers build the reason before ::close or any other
// call that could overwrite it. With ENOENT, "cannot open" and "a/b" give "cannot open 'a/b': "
// plus the system's text.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

class PosixFileLayer final : public FileLayer {
public:
    explicit PosixFileLayer(PosixCalls calls) : sys_(std::move(calls)) {}
    ~PosixFileLayer() override {
        if (lockFile_.empty()) return;
        std::lock_guard<std::mutex> guard(ProcessLocksMutex());
        auto it = ProcessLocks().find(lockFile_);
        if (it == ProcessLocks().end() || --it->second.holders > 0) return;
        sys_.close(it->second.fd);  // closing the only descriptor releases the lock
        ProcessLocks().erase(it);
    }

    ReadStatus ReadFile(const std::string& path, std::string& out, std::string& why) override {
        // Not blocking: a pipe put there must not hold up the start waiting for a writer.
        int fd = Open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            // ENOTDIR: a part of the path is a file, so there is no saved store to protect either.
            if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
            why = Reason("cannot open", path);
            return ReadStatus::Failed;
        }
        struct stat st;
        if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
            why = "'" + path + "' is not a regular file";
            sys_.close(fd);
            return ReadStatus::NotAFile;
        }
        out.clear();
        char buffer[16384];
        while (true) {
            // A file larger than any store could be (or one that keeps growing) is not read into memory.
            if (out.size() > kMaxSettingsFileBytes) {
                why = "'" + path + "' holds more than " + std::to_string(kMaxSettingsFileBytes >> 20) +
                      " MiB, more than any saved game";
                sys_.close(fd);
                return ReadStatus::NotAFile;
            }
            ssize_t n = sys_.read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = Reason("cannot read", path);
                sys_.close(fd);
                return ReadStatus::Failed;
            }
            if (n == 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        sys_.close(fd);
        return ReadStatus::Ok;
    }

    bool Exists(const std::string& path) override {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0;
    }

    LockStatus LockFolder(const std::string& lockFile, std::string& why) override {
        if (!lockFile_.empty()) return LockStatus::Held;
        std::string::size_type slash = lockFile.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !CreateFolders(lockFile.substr(0, slash), why))
            return LockStatus::Unavailable;
        std::lock_guard<std::mutex> guard(ProcessLocksMutex());
        auto& held = ProcessLocks();
        if (auto it = held.find(lockFile); it != held.end()) {
            ++it->second.holders;
            lockFile_ = lockFile;
            return LockStatus::Held;
        }
        int fd = Open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
        if (fd < 0) return why = Reason("cannot open the lock file", lockFile), LockStatus::Unavailable;
        int rc;
        do rc = sys_.flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            bool busy = errno == EWOULDBLOCK;
            why = Reason(busy ? "another process holds" : "cannot lock", lockFile);
            sys_.close(fd);
            return busy ? LockStatus::Busy : LockStatus::Unavailable;
        }
        held[lockFile] = {fd, 1};
        lockFile_ = lockFile;
        return LockStatus::Held;
    }

    std::vector<std::string> ListFolder(const std::string& path) override {
        std::vector<std::string> names;
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return names;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(std::move(name));
        }
        ::closedir(dir);
        return names;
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
        constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
        int fd = Open(path.c_str(), kCreate, 0644);
        // A file or link left at the name (a killed save's, or planted) goes; the link's target is untouched.
        if (fd < 0 && errno == EEXIST && sys_.unlink(path.c_str()) == 0) fd = Open(path.c_str(), kCreate, 0644);
        if (fd < 0) return why = Reason("cannot create", path), false;
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = sys_.write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = Reason("cannot write", path);
                sys_.close(fd);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        if (sys_.close(fd) != 0) return why = Reason("cannot write", path), false;
        return true;
    }

    bool SyncFile(const std::string& path, std::string& why) override {
        return SyncPath(path, O_WRONLY | O_NOFOLLOW, "file", why);
    }

    bool Rename(const std::string& from, const std::string& to, std::string& why) override {
        if (sys_.rename(from.c_str(), to.c_str()) != 0) return why = Reason("cannot rename '" + from + "' to", to), false;
        return true;
    }

    bool SyncFolder(const std::string& path, std::string& why) override {
        return SyncPath(path, O_RDONLY | O_DIRECTORY, "folder", why);
    }

    bool RemoveFile(const std::string& path, std::string& why) override {
        if (sys_.unlink(path.c_str()) != 0 && errno != ENOENT) return why = Reason("cannot remove", path), false;
        return true;
    }

private:
    int Open(const char* path, int flags, mode_t mode = 0) {
        int fd;
        do fd = sys_.open(path, flags | O_CLOEXEC, mode);
        while (fd < 0 && errno == EINTR);
        return fd;
    }

    bool SyncPath(const std::string& path, int flags, const char* what, std::string& why) {
        int fd = Open(path.c_str(), flags);
        if (fd < 0) return why = Reason(std::string("cannot open ") + what, path), false;
        int rc;
        do rc = sys_.fsync(fd);
        while (rc != 0 && errno == EINTR);
        // Some file systems cannot sync a folder; that is no reason to call the save failed.
        bool ok = rc == 0 || (errno == EINVAL && (flags & O_DIRECTORY));
        if (!ok) why = Reason(std::string("cannot sync ") + what, path);
        sys_.close(fd);
        return ok;
    }

    // The lock keeps other processes out; within one process, stores on one folder (a test's second look,
    // a store opened again) share it, since a second flock on a new descriptor would refuse its own process.
    struct ProcessLock {
        int fd;
        int holders;
    };
    static std::map<std::string, ProcessLock>& ProcessLocks() {
        static std::map<std::string, ProcessLock> locks;
        return locks;
    }
    static std::mutex& ProcessLocksMutex() {
        static std::mutex mutex;
        return mutex;
    }

    PosixCalls sys_;
    std::string lockFile_;  // held through ProcessLocks while not empty
};

}  // namespace

std::unique_ptr<FileLayer> MakePosixFileLayer(PosixCalls calls) { return std::make_unique<PosixFileLayer>(std::move(calls)); }

}  // namespace engine
