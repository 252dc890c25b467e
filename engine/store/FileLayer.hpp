// The file operations under the settings store's atomic replace, one call per step, so that a test (or
// a robustness suite) can record each step, fail it, or stop the world right after it. The desktop
// build uses the POSIX layer; every call reports a failure with a readable reason instead of throwing.
#pragma once

#include <memory>
#include <string>

namespace engine {

enum class ReadStatus { Ok, Missing, Failed };

class FileLayer {
public:
    virtual ~FileLayer() = default;
    virtual ReadStatus ReadFile(const std::string& path, std::string& out, std::string& why) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // The steps of a replace, in the order the store takes them.
    virtual bool CreateFolders(const std::string& path, std::string& why) = 0;
    virtual bool WriteFile(const std::string& path, const std::string& data, std::string& why) = 0;  // creates or truncates
    virtual bool SyncFile(const std::string& path, std::string& why) = 0;    // the file's data reaches the disk
    virtual bool Rename(const std::string& from, const std::string& to, std::string& why) = 0;  // replaces `to`
    virtual bool SyncFolder(const std::string& path, std::string& why) = 0;  // the folder's entries reach the disk
    virtual bool RemoveFile(const std::string& path, std::string& why) = 0;
};

std::unique_ptr<FileLayer> MakePosixFileLayer();

}  // namespace engine
