// Two copies of a saving program on one data folder: the first holds the folder's lock, so the second
// must refuse to start without writing anything, and whatever happens to the first (here a SIGKILL at a
// random moment of its saving), the folder holds one complete save of the first copy's.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/store/SettingsFormat.hpp"
#include "engine/store/SettingsStorage.hpp"
#include "tests/engine/store/TempFolder.hpp"
#include "tests/robustness/support/SaveLoopChild.hpp"
#include "tests/robustness/support/SaveSet.hpp"

namespace robust {
namespace {

// Waits up to `limit` for the child to end by itself; -1 if it is still running.
int ExitWithin(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

TEST(TwoCopies, ASecondCopyOnOneFolderNeverWritesAndTheFirstKeepsItsSaveWhole) {
    constexpr int kRounds = 200;
    const std::vector<std::string> keys = ActivityKeys();
    KillFolder dir;
    std::mt19937 rng(20261231u);
    int generations = 0, reported = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child first = StartSaveLoop(dir.path(), generations + 1);
        ASSERT_GT(first.pid, 0);
        reported = ReadReports(first.out, true, reported);
        // The second copy starts a generation far ahead, so that any save of its own would show.
        Child second = StartSaveLoop(dir.path(), 1000000 + generations);
        ASSERT_GT(second.pid, 0);
        int secondExit = ExitWithin(second.pid, std::chrono::seconds(10));
        if (secondExit < 0) {
            ::kill(second.pid, SIGKILL);
            ::waitpid(second.pid, nullptr, 0);
        }
        int secondReported = ReadReports(second.out, false, 0);
        ::close(second.out);
        EXPECT_EQ(secondExit, 1) << "the second copy did not refuse the folder";
        EXPECT_EQ(secondReported, 0) << "the second copy saved";

        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 800));
        ::kill(first.pid, SIGKILL);
        ::waitpid(first.pid, nullptr, 0);
        reported = ReadReports(first.out, false, reported);
        ::close(first.out);

        engine::SettingEntries entries;
        std::string text, why;
        engine::FileSettingsStorage storage(engine::MakePosixFileLayer(), dir.path(), [] { return std::string("two-copies"); });
        ASSERT_EQ(storage.Load(text, why), engine::ReadStatus::Ok) << why;
        ASSERT_TRUE(engine::SettingsFromText(text, entries, why)) << why;
        int generation = GenerationOf(entries, keys);
        ASSERT_GE(generation, reported);
        ASSERT_LE(generation, reported + 2);
        generations = generation;
        if (HasFailure()) break;
    }
    RecordProperty("rounds", kRounds);
    RecordProperty("generationsSaved", generations);
}

}  // namespace
}  // namespace robust
