// The headless runner keeps its promise about input files: a line that cannot be carried out ends the run
// with exit code 2, naming the file and the line; anything but a regular file is refused as input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/store/TempFolder.hpp"
#include "tests/support/RunEmberisle.hpp"

namespace {

using engine::test::RunEmberisle;

// A folder of this test program's own (ctest runs the tests at once, each in a process of its own),
// removed at its end.
std::string TempPath(const std::string& name) {
    static const engine::test::TempFolder folder;
    return folder / name;
}

std::string TempFile(const std::string& name, const std::string& text) {
    std::string path = TempPath(name);
    std::ofstream(path) << text;
    return path;
}

// A counter alone, and a data folder of the test's own so no run touches a real save.
std::string RunWithInput(const std::string& input, int& code) {
    static const std::string scene =
        TempFile("counter.json", R"({"entities": [{"name": "Game", "components": [{"type": "Counter"}]}]})");
    static const std::string data = [] {
        std::filesystem::create_directories(TempPath("data"));
        return TempPath("data");
    }();
    return RunEmberisle("--headless --scene " + scene + " --data-dir " + data + " --input " + input, code);
}

TEST(HeadlessInput, ALineThatFailsAtRunTimeEndsTheRunWithItsFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"0.1 tap Nobody", "no entity at 'Nobody'"},
        {"0.1 call Nobody Counter.UseKinomi 1", "no entity at 'Nobody'"},
        {"0.1 call Game Counter.Fly", "Counter has no operation 'Fly'"},
        {"0.1 call Game Kinomi.Clicked", "entity 'Game' has no Kinomi"},
        {"0.1 call Game Counter.UseKinomi many", "operation 'UseKinomi' takes int, not string"},
        {"0.1 call Game Counter.UseKinomi 2147483648",
         "operation 'UseKinomi' takes int; 2147483648 is outside the range of int, -2147483648 to 2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string input = TempFile("failing.txt", std::string("# runs, then fails\n0 press Submit\n") + c.line +
                                                        "\n5 call Game Counter.CountKinomi\n");
        int code = 0;
        std::string out = RunWithInput(input, code);
        EXPECT_EQ(code, 2) << out;
        EXPECT_NE(out.find("emberisle: " + input + ":3: " + c.message), std::string::npos) << out;
        EXPECT_EQ(out.find("きのみを"), std::string::npos) << "the run stops at the failing line: " << out;
    }
    // The same file with sound lines runs to its end.
    int code = 0;
    std::string out = RunWithInput(TempFile("sound.txt", "0 press Submit\n0.1 call Game Counter.CountKinomi\n"), code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("きのみを1個手に入れ合計1個になった"), std::string::npos) << out;
}

TEST(HeadlessInput, OnlyARegularFileIsInputAndOnlyKnownKeysAreKeys) {
    std::filesystem::create_directories(TempPath("folder"));
    std::filesystem::remove(TempPath("random"));
    std::filesystem::create_symlink("/dev/urandom", TempPath("random"));
    struct Case {
        std::string input;
        std::string message;
    } cases[] = {
        {TempPath("folder"), "emberisle: '" + TempPath("folder") + "' is a folder, not a file"},
        {"/dev/zero", "emberisle: '/dev/zero' is a device, not a file"},
        {TempPath("random"), "emberisle: '" + TempPath("random") + "' is a device, not a file"},
        {TempPath("missing.txt"), "emberisle: cannot open '" + TempPath("missing.txt") + "'"},
        {TempFile("escape.txt", "0 key Escape\n"),
         "escape.txt:1: unknown key 'Escape'; keys are Space, Left, Right, Up, Down, Backspace, Delete, Home, End "
         "(Enter and Escape are 'press Submit' and 'press Start')"},
        {TempFile("hold.txt", "0 hold W 1\n"), "hold.txt:1: unknown key 'W'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        int code = 0;
        std::string out = RunWithInput(c.input, code);
        EXPECT_EQ(code, 2) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    // A scene is a file too.
    int code = 0;
    std::string out = RunEmberisle("--headless --scene " + TempPath("random") + " --data-dir " + TempPath("folder"), code);
    EXPECT_EQ(code, 2) << out;
    EXPECT_NE(out.find("'" + TempPath("random") + "' is a device, not a file"), std::string::npos) << out;
}

}  // namespace
