// The one way outside files are read: scenes, stories, templates, animation and other content files and
// input scripts come through here, and the settings file has its limit here too. Only regular files are
// read (a folder, a pipe, a device such as /dev/urandom or /dev/zero, or a link to one is refused at once,
// without blocking or reading), and never more than a limit, so that no file can hold up a start or fill
// memory.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Generous for our content (the island's scene is 150 KB) and small enough that a parsed document
// stays within a few hundred megabytes in the worst case.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{4} << 20;  // scenes, stories, templates, input
// The settings file: a store of 100,000 keys is about 3 MB.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{32} << 20;

enum class FileReadStatus {
    Ok,
    Missing,     // no such file (ENOENT, or a part of the path is not a folder)
    NotRegular,  // a folder, a pipe, a device, a socket
    TooLarge,    // more than the limit
    Failed,      // the system refused: EACCES, EIO, EMFILE ... (`error` holds errno)
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Ok;
    int error = 0;    // errno of a Failed read
    std::string why;  // names the file: "cannot open 'x.json': Permission denied", "'x.json' is a folder, not a file"
    bool ok() const { return status == FileReadStatus::Ok; }
};

// Reads the whole of `path` into `out` (cleared first). Retries reads interrupted by signals.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out);

// The same for content and input files, with kMaxContentFileBytes; false with the reason.
bool ReadTextFile(const std::string& path, std::string& out, std::string& whyNot);

}  // namespace engine
