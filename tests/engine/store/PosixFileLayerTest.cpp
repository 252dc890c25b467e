// The real file layer, watched from under it: the system calls a save makes, in their order, and what a
// failing one does. The crash and disk-fault suites run above this layer, so only here would a dropped
// sync, or an ignored sync error, show.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <map>
#include <unistd.h>

#include "engine/app/Log.hpp"
#include "engine/app/TextFile.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/engine/store/TempFolder.hpp"

namespace engine {
namespace {

using test::ReadWhole;
using test::TempFolder;

// The system's calls, each one that changes or syncs something recorded by the path it acts on
// ("write /d/settings.json.tmp-1-1", "fsync /d"); `failSync` makes the fsync of that path fail with EIO.
struct CallLog {
    std::vector<std::string> calls;
    std::map<int, std::string> paths;  // open descriptors
    std::map<std::string, int> openFlags;  // of each path's first open
    std::string failSync;
    std::string failOpen, failRead;  // of that path, with `error`
    int error = 0;

    PosixCalls Calls() {
        PosixCalls sys = PosixCalls::System();
        PosixCalls watched = sys;
        watched.open = [this, sys](const char* path, int flags, mode_t mode) {
            if (path == failOpen) return errno = error, -1;
            int fd = sys.open(path, flags, mode);
            if (fd >= 0) paths[fd] = path;
            openFlags.emplace(path, flags);  // the first open of each path
            return fd;
        };
        watched.read = [this, sys](int fd, void* buffer, std::size_t size) -> ssize_t {
            if (paths[fd] == failRead) return errno = error, -1;
            return sys.read(fd, buffer, size);
        };
        watched.write = [this, sys](int fd, const void* data, std::size_t size) {
            calls.push_back("write " + paths[fd]);
            return sys.write(fd, data, size);
        };
        watched.fsync = [this, sys](int fd) {
            calls.push_back("fsync " + paths[fd]);
            if (paths[fd] == failSync) return errno = EIO, -1;
            return sys.fsync(fd);
        };
        watched.close = [this, sys](int fd) {
            paths.erase(fd);
            return sys.close(fd);
        };
        watched.rename = [this, sys](const char* from, const char* to) {
            calls.push_back(std::string("rename ") + from + " " + to);
            return sys.rename(from, to);
        };
        return watched;
    }
};

std::unique_ptr<FileSettingsStorage> Watched(CallLog& log, const std::string& folder) {
    return std::make_unique<FileSettingsStorage>(MakePosixFileLayer(log.Calls()), folder, [] { return "stamp"; });
}

TEST(PosixFileLayer, ASaveWritesSyncsTheFileRenamesAndSyncsTheFolderInThatOrder) {
    TempFolder dir;
    CallLog log;
    auto storage = Watched(log, dir.path());
    const std::string temp = storage->temporaryPath();
    SettingsStore store(std::move(storage));
    store.SetInt("ScoreKinomi", 3);
    ASSERT_TRUE(store.Flush());
    // The text is small enough for one write.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"write " + temp, "fsync " + temp,
                                                  "rename " + temp + " " + (dir / "settings.json"), "fsync " + dir.path()}));
    // Made afresh, never through a link or into a file that was there.
    int flags = log.openFlags[temp];
    EXPECT_EQ(flags & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
}

TEST(PosixFileLayer, AFailedSyncIsReportedAndAFileSyncKeepsTheOldSave) {
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder sync" : "file sync");
        TempFolder dir;
        {
            SettingsStore old(std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), dir.path(), [] { return "stamp"; }));
            old.SetInt("ScoreKinomi", 1);
            ASSERT_TRUE(old.Flush());
        }
        const std::string oldText = ReadWhole(dir / "settings.json");
        CallLog calls;
        auto storage = Watched(calls, dir.path());
        calls.failSync = folder ? dir.path() : storage->temporaryPath();
        LogCapture log;
        SettingsStore store(std::move(storage));
        store.SetInt("ScoreKinomi", 2);
        EXPECT_FALSE(store.Flush());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(std::string(folder ? "cannot sync folder" : "cannot sync file") + " '" + calls.failSync +
                                      "': " + std::strerror(EIO)),
                  std::string::npos)
            << log.lines()[0];
        EXPECT_TRUE(test::TemporaryFiles(dir.path()).empty());
        // Before the rename the old save is the file; after it the new one is, whole, though not yet sure.
        if (!folder) EXPECT_EQ(ReadWhole(dir / "settings.json"), oldText);
        else EXPECT_NE(ReadWhole(dir / "settings.json").find("\"int\": 2"), std::string::npos);
        // The next flush tries again and lands.
        calls.failSync.clear();
        EXPECT_TRUE(store.Flush());
        EXPECT_NE(ReadWhole(dir / "settings.json").find("\"int\": 2"), std::string::npos);
    }
}

// A disk that fails, a process out of descriptors or a file the player cannot read says nothing about the
// save itself: it must stay where it is, untouched, for the next healthy start.
TEST(PosixFileLayer, AReadThatFailsForAnotherReasonThanTheContentLeavesTheFileAndSavesNothing) {
    const struct {
        int error;
        bool onOpen;
    } cases[] = {{EIO, false}, {EIO, true}, {EMFILE, true}, {EACCES, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(std::strerror(c.error)) + (c.onOpen ? " on open" : " on read"));
        TempFolder dir;
        {
            SettingsStore old(std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), dir.path(), [] { return "stamp"; }));
            old.SetInt("ScoreKinomi", 120);
            ASSERT_TRUE(old.Flush());
        }
        const std::string saved = ReadWhole(dir / "settings.json");
        {
            CallLog calls;
            (c.onOpen ? calls.failOpen : calls.failRead) = dir / "settings.json";
            calls.error = c.error;
            LogCapture log;
            SettingsStore store(Watched(calls, dir.path()));
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0], "settings file '" + (dir / "settings.json") + "' could not be read (cannot " +
                                          (c.onOpen ? "open" : "read") + " '" + (dir / "settings.json") +
                                          "': " + std::strerror(c.error) +
                                          "); left it as it is; this session keeps its progress in memory and does not save");
            EXPECT_FALSE(store.HasKey("ScoreKinomi"));
            EXPECT_FALSE(store.persistent());
            store.SetInt("ScoreKinomi", 1);
            EXPECT_FALSE(store.Flush());
            EXPECT_FALSE(store.Flush());
            EXPECT_EQ(store.GetInt("ScoreKinomi"), 1);  // the session's progress, in memory
            EXPECT_EQ(log.lines().size(), 1u);        // said once
        }
        EXPECT_EQ(ReadWhole(dir / "settings.json"), saved);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // the save and the lock
        SettingsStore healthy(std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), dir.path(), [] { return "stamp"; }));
        EXPECT_EQ(healthy.GetInt("ScoreKinomi"), 120);
    }
}

// A link put at the save's name or at the temporary file's is replaced as a name; the file it points to
// is never written.
TEST(PosixFileLayer, ALinkAtTheSaveOrTheTemporaryNameIsReplacedNotWrittenThrough) {
    TempFolder dir;
    test::WriteWhole(dir / "elsewhere", "not the game's");
    test::WriteWhole(dir / "elsewhere-too", "nor this");
    auto storage = std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), dir.path(), [] { return "stamp"; });
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "settings.json").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "elsewhere-too").c_str(), storage->temporaryPath().c_str()), 0);
    LogCapture log;
    SettingsStore store(std::move(storage));
    store.SetInt("ScoreKinomi", 5);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadWhole(dir / "elsewhere"), "not the game's");
    EXPECT_EQ(ReadWhole(dir / "elsewhere-too"), "nor this");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "settings.json")));
    EXPECT_NE(ReadWhole(dir / "settings.json").find("\"int\": 5"), std::string::npos);
}

// Within one process stores on one folder share its lock (a test's second look, a store opened again);
// another process is refused, which the robustness suite's two-copies test and the game's own show.
TEST(PosixFileLayer, TheFolderLockIsSharedWithinAProcessAndReleasedWhenTheLastStoreGoes) {
    TempFolder dir;
    auto open = [&dir] { return std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), dir.path(), [] { return "stamp"; }); };
    std::string why;
    auto first = open(), second = open();
    EXPECT_EQ(first->Claim(why), LockStatus::Held) << why;
    EXPECT_EQ(second->Claim(why), LockStatus::Held) << why;
    EXPECT_NE(first->temporaryPath(), second->temporaryPath());
    first.reset();
    second.reset();
    // Released: a descriptor of its own can lock the file again.
    int fd = ::open((dir / "emberisle.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    auto third = open();
    EXPECT_EQ(third->Claim(why), LockStatus::Busy);
    EXPECT_EQ(why, "the game is already running on the data folder '" + dir.path() + "' (another copy holds '" +
                       (dir / "emberisle.lock") + "')");
    ::close(fd);
}

// A settings file larger than any saved game (here a sparse one, so the test writes nothing) is not read
// into memory: it is set aside like any file that cannot hold a store, and the game starts.
TEST(PosixFileLayer, ASettingsFileBeyondItsSizeLimitIsSetAsideUnread) {
    TempFolder dir;
    {
        int fd = ::open((dir / "settings.json").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxSettingsFileBytes + (1 << 20))), 0);
        ::close(fd);
    }
    LogCapture log;
    SettingsStore store(std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), dir.path(), [] { return "stamp"; }));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("holds more than 32 MiB, more than any saved game"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("kept it as"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    store.SetInt("ScoreKinomi", 1);
    EXPECT_TRUE(store.Flush());
}

}  // namespace
}  // namespace engine
