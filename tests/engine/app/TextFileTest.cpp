// Outside files are read only when they are regular files within their limit; anything else is refused
// at once, naming the file, without blocking or reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/app/TextFile.hpp"
#include "tests/engine/store/TempFolder.hpp"

namespace engine {
namespace {

using test::TempFolder;

// Builds one folder with a sample of each kind of path, then reads every path with a limit of 1000
// bytes and compares the status, the reason and the text handed back.
TEST(TextFile, OnlyRegularFilesWithinTheLimitAreRead) {
    TempFolder dir;
    std::ofstream(dir / "scene.json") << "{\"entities\": []}";
    // 2000 spaces are twice the limit used below, so this regular file is refused for its size
    // alone.
    std::ofstream(dir / "big.json") << std::string(2000, ' ');
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A link is judged by what it leads to: this one ends at a device and is refused, while
    // link.json ends at a regular file and is read.
    std::filesystem::create_symlink("/dev/urandom", dir / "random");
    std::filesystem::create_symlink(dir / "scene.json", dir / "link.json");
    struct Case {
        std::string path;
        FileReadStatus status;
        std::string why;  // a part of the reason
    };
    // A path that goes through a file as if it were a folder, scene.json/x, counts as Missing just
    // like a name that does not exist.
    const Case cases[] = {
        {dir / "scene.json", FileReadStatus::Ok, ""},
        {dir / "link.json", FileReadStatus::Ok, ""},  // a link to a file reads the file
        {dir / "none.json", FileReadStatus::Missing, "cannot open '" + (dir / "none.json") + "'"},
        {dir / "scene.json/x", FileReadStatus::Missing, "cannot open"},
        {dir / "folder", FileReadStatus::NotRegular, "'" + (dir / "folder") + "' is a folder, not a file"},
        {dir / "pipe", FileReadStatus::NotRegular, "'" + (dir / "pipe") + "' is a pipe, not a file"},  // no writer: would block
        {dir / "random", FileReadStatus::NotRegular, "'" + (dir / "random") + "' is a device, not a file"},
        {"/dev/zero", FileReadStatus::NotRegular, "'/dev/zero' is a device, not a file"},
        {dir / "big.json", FileReadStatus::TooLarge, "'" + (dir / "big.json") + "' is larger than the 1000 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts non-empty so that the last check proves a refused read empties the string instead
        // of leaving old text in it.
        std::string text = "left over";
        FileReadResult r = ReadRegularFile(c.path, 1000, text);
        EXPECT_EQ(r.status, c.status) << r.why;
        // An empty expected part is found in any string, so the Ok cases demand nothing of the
        // reason.
        EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
        EXPECT_EQ(text, c.status == FileReadStatus::Ok ? "{\"entities\": []}" : "");
    }
}

TEST(TextFile, AFileTheSystemRefusesIsAFailureWithItsErrorNotAMissingFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
    TempFolder dir;
    std::ofstream(dir / "locked.json") << "{}";
    std::filesystem::permissions(dir / "locked.json", std::filesystem::perms::none);
    std::string text;
    FileReadResult r = ReadRegularFile(dir / "locked.json", 1000, text);
    // The file exists, so the status must differ from Missing; the system's error number is kept
    // beside its wording in the reason.
    EXPECT_EQ(r.status, FileReadStatus::Failed);
    EXPECT_EQ(r.error, EACCES);
    EXPECT_NE(r.why.find("Permission denied"), std::string::npos) << r.why;
}

}  // namespace
}  // namespace engine
