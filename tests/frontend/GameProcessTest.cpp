// The desktop program as a process among others: termination signals save before it ends, a second copy
// on the same data folder is refused without writing there, and runs for automation leave the player's
// data folder alone.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "engine/store/SettingsFormat.hpp"
#include "tests/engine/store/TempFolder.hpp"
#include "tests/frontend/support/Display.hpp"
#include "tests/frontend/support/GameProcess.hpp"

using frontend::test::GameProcess;

namespace {

using namespace std::chrono_literals;

// Long enough never to end by itself during a test, even under the sanitizers.
const std::vector<std::string> kLongRun = {"--headless", "--scene", "campfire", "--seconds", "100000",
                                           "--now", "2026-12-23T07:00:00+09:00"};
// Logged by the offline credit at its start, in the first frame.
const std::string kFirstFrame = "OnlineManager経過時間";

std::vector<std::string> LongRunIn(const std::string& dataDir) {
    std::vector<std::string> args = kLongRun;
    args.insert(args.end(), {"--data-dir", dataDir});
    return args;
}

engine::SettingEntries SavedIn(const std::string& dataDir) {
    engine::SettingEntries entries;
    std::string why;
    EXPECT_TRUE(engine::SettingsFromText(engine::test::ReadWhole(dataDir + "/settings.json"), entries, why)) << why;
    return entries;
}

TEST(GameProcess, ATerminationSignalSavesBeforeTheGameEnds) {
    struct Case {
        int signal;
        const char* name;
        bool window;
    };
    std::vector<Case> cases = {{SIGTERM, "SIGTERM", false}, {SIGINT, "SIGINT", false}, {SIGHUP, "SIGHUP", false}};
    std::string whyNoDisplay;
    if (frontend::test::EnsureDisplay(whyNoDisplay)) cases.push_back({SIGTERM, "SIGTERM", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.window ? " to the window" : " to a headless run"));
        engine::test::TempFolder dir;
        std::vector<std::string> args = LongRunIn(dir.path());
        if (c.window) args = {"--scene", "campfire", "--data-dir", dir.path()};
        GameProcess game(args, dir / "game");
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.WaitForOutput(kFirstFrame, 60s)) << game.Output();
        EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));  // nothing saved before the quit
        ::kill(game.pid(), c.signal);
        EXPECT_EQ(game.Wait(60s), 0) << game.Stderr();
        std::string out = game.Output();
        EXPECT_NE(out.find(std::string("quit: ") + c.name + " received; saving and ending"), std::string::npos) << out;
        EXPECT_NE(out.find("セーブ"), std::string::npos);
        engine::SettingEntries saved = SavedIn(dir.path());
        EXPECT_EQ(saved.count("ScoreKinomi"), 1u);
        EXPECT_EQ(saved.count("OfflineTimeMnager01SaveKey"), 1u);
    }
}

TEST(GameProcess, ASecondCopyOnTheSameDataFolderIsRefusedAndWritesNothing) {
    engine::test::TempFolder dir;
    GameProcess first(LongRunIn(dir.path()), dir / "first");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.WaitForOutput(kFirstFrame, 60s)) << first.Stdout() << first.Stderr();

    GameProcess second(LongRunIn(dir.path()), dir / "second");
    EXPECT_EQ(second.Wait(60s), 2);
    EXPECT_EQ(second.Stderr(), "emberisle: the game is already running on the data folder '" + dir.path() +
                                   "' (another copy holds '" + (dir / "emberisle.lock") + "')\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));

    // The first copy goes on and saves as ever.
    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.Wait(60s), 0) << first.Stderr();
    EXPECT_EQ(SavedIn(dir.path()).count("ScoreKinomi"), 1u);
    // Once it has ended, the folder is free again.
    GameProcess third({"--headless", "--scene", "campfire", "--seconds", "0.1", "--data-dir", dir.path()}, dir / "third");
    EXPECT_EQ(third.Wait(60s), 0) << third.Stderr();
}

// A run for automation that names no data folder saves nowhere: the player's folder is not even made.
TEST(GameProcess, RunsForAutomationKeepTheirStoreInMemory) {
    engine::test::TempFolder home;
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + home.path(), "HOME=" + home.path()};
    engine::test::WriteWhole(home / "quit.txt", "0.3 quit\n");  // quitting saves
    std::vector<std::vector<std::string>> runs = {{"--headless", "--scene", "campfire", "--input", home / "quit.txt"}};
    std::string whyNoDisplay;
    if (frontend::test::EnsureDisplay(whyNoDisplay)) {
        runs.push_back({"--scene", "campfire", "--frames", "3"});
        runs.push_back({"--scene", "campfire", "--frames", "3", "--screenshot", home / "shot.png"});
    }
    for (const auto& args : runs) {
        SCOPED_TRACE(args.back());
        GameProcess game(args, home / "run", env);
        EXPECT_EQ(game.Wait(120s), 0) << game.Stderr();
        EXPECT_NE(game.Output().find("セーブ"), std::string::npos) << game.Output();
        EXPECT_FALSE(std::filesystem::exists(home / "emberisle")) << "the run wrote into the player's data folder";
    }
}

}  // namespace
