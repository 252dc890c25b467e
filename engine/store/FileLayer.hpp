// The file operations under the settings store's atomic replace, one call per step, so that a test (or
// a robustness suite) can record each step, fail it, or stop the world right after it. The desktop
// build uses the POSIX layer; every call reports a failure with a readable reason instead of throwing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/store/PosixCalls.hpp"

namespace engine {

// Missing: nothing there (no saved store to protect). NotAFile: something that cannot hold a store (a
// folder, a device, a pipe, or a file larger than kMaxSettingsFileBytes) is there. Failed: the file may be there and could not be read for a reason
// other than what it holds (an I/O error, too many open files, no permission).
enum class ReadStatus { Ok, Missing, NotAFile, Failed };

// Held: this process alone writes the folder until the layer goes. Busy: another process holds it.
// Unavailable: the folder cannot be locked at all (a file system without locks); the caller goes on.
enum class LockStatus { Held, Busy, Unavailable };

class FileLayer {
public:
    virtual ~FileLayer() = default;
    virtual ReadStatus ReadFile(const std::string& path, std::string& out, std::string& why) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Takes `lockFile` (made if needed, in an existing folder) for this process until the layer is
    // destroyed. Layers that stand for a disk of their own (tests) have no other process to lock out.
    virtual LockStatus LockFolder(const std::string& /*lockFile*/, std::string& /*why*/) { return LockStatus::Held; }
    // The names in a folder (not "." or ".."); empty when it cannot be read.
    virtual std::vector<std::string> ListFolder(const std::string& /*path*/) { return {}; }
    // The steps of a replace, in the order the store takes them.
    virtual bool CreateFolders(const std::string& path, std::string& why) = 0;
    // Creates a new file holding `data`. Whatever is at that name (a left-over file, a link) is removed
    // first and never written through.
    virtual bool WriteFile(const std::string& path, const std::string& data, std::string& why) = 0;
    virtual bool SyncFile(const std::string& path, std::string& why) = 0;    // the file's data reaches the disk
    virtual bool Rename(const std::string& from, const std::string& to, std::string& why) = 0;  // replaces `to`
    virtual bool SyncFolder(const std::string& path, std::string& why) = 0;  // the folder's entries reach the disk
    virtual bool RemoveFile(const std::string& path, std::string& why) = 0;
};

std::unique_ptr<FileLayer> MakePosixFileLayer(PosixCalls calls = PosixCalls::System());

}  // namespace engine
