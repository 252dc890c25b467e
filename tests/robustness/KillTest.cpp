// A process that saves in a loop through the store's writer thread, killed with SIGKILL at random moments
// a thousand times (so often while the writer is mid-replace): after every kill its data folder reads as
// one complete save, never older than the last save the child reported on disk and never newer than the
// newest it had flushed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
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

struct ChainResult {
    std::string failure;  // empty when every kill left a complete save
    int generations = 0, reportLost = 0;
};

// `kills` kills of children saving into one folder, each child going on from what the last one left.
ChainResult KillChain(int kills, std::uint32_t seed) {
    const std::vector<std::string> keys = ActivityKeys();
    KillFolder dir;
    std::mt19937 rng(seed);
    ChainResult result;
    int reported = 0;
    for (int kill = 0; kill < kills; ++kill) {
        std::string where = "kill " + std::to_string(kill) + ": ";
        Child child = StartSaveLoop(dir.path(), result.generations + 1);
        if (child.pid <= 0) return result.failure = where + "cannot start the save loop", result;
        // Wait for the child's first save, then let it run a little: the kill lands anywhere in a save.
        int before = reported;
        reported = ReadReports(child.out, true, reported);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 800));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        reported = ReadReports(child.out, false, reported);
        ::close(child.out);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return result.failure = where + "the save loop ended by itself: " + std::to_string(status), result;
        if (reported <= before) return result.failure = where + "the save loop reported no save", result;

        // The killed child's temporary file may be left; the next child's start removes it.
        if (engine::test::TemporaryFiles(dir.path()).size() > 1)
            return result.failure = where + "temporary files of earlier children were left behind", result;
        engine::SettingEntries entries;
        std::string text, why;
        engine::FileSettingsStorage storage(engine::MakePosixFileLayer(), dir.path(), [] { return std::string("kill-test"); });
        if (storage.Load(text, why) != engine::ReadStatus::Ok || !engine::SettingsFromText(text, entries, why))
            return result.failure = where + "the settings file does not load: " + why, result;
        int generation = GenerationOf(entries, keys);
        // A save reported on disk is there; either of the two flushed after it may be there instead.
        if (generation < reported || generation > reported + 2)
            return result.failure = where + "loaded generation " + std::to_string(generation) + ", the child had reported " +
                                    std::to_string(reported),
                   result;
        if (generation > reported) ++result.reportLost;  // killed after a rename, before the report
        result.generations = generation;
    }
    return result;
}

TEST(KillTest, AThousandKillsWhileSavingEachLeaveACompleteSave) {
    // Four folders at once, a quarter of the kills each: the children run while the test loads.
    constexpr int kChains = 4, kKills = 1000;
    std::vector<ChainResult> results(kChains);
    std::vector<std::thread> chains;
    for (int c = 0; c < kChains; ++c)
        chains.emplace_back([&results, c] { results[c] = KillChain(kKills / kChains, 20261223u + static_cast<std::uint32_t>(c)); });
    for (auto& t : chains) t.join();
    int generations = 0;
    for (const auto& r : results) {
        EXPECT_EQ(r.failure, "");
        generations += r.generations;
    }
    RecordProperty("generationsSaved", generations);
}

}  // namespace
}  // namespace robust
