/*
 * Checks that a plain launch draws a fresh seed, that a given seed or an automation run yields a
 * repeatable one, and that the log line carries the number needed to replay.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/app/Log.hpp"
#include "frontend/CommandLine.hpp"
#include "frontend/LaunchSeed.hpp"

using frontend::CommandLine;
using frontend::WindowLaunchSeed;

TEST(LaunchSeed, EachPlayersLaunchDrawsItsOwnWeather) {
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.insert(WindowLaunchSeed(CommandLine{}));
    EXPECT_EQ(seeds.size(), 8u) << "launches of the window share a seed, so they replay the same days";
    // 1 is the fixed seed that automation runs get below, so a plain launch must not land on it.
    EXPECT_EQ(seeds.count(1), 0u);
}

TEST(LaunchSeed, AGivenSeedAndAutomationRunsRepeat) {
    CommandLine given;
    given.seed = 1234;
    given.seedGiven = true;
    EXPECT_EQ(WindowLaunchSeed(given), 1234u);
    CommandLine frames;
    frames.frames = 30;
    EXPECT_EQ(WindowLaunchSeed(frames), 1u);
    CommandLine screenshot;
    screenshot.screenshot = "shot.png";
    EXPECT_EQ(WindowLaunchSeed(screenshot), 1u);
}

TEST(LaunchSeed, TheLogSaysHowToReplayTheSession) {
    std::vector<std::string> lines;
    // The callback holds `lines` by reference, so `lines` is declared first and outlives the
    // token.
    engine::LogSinkToken sink = engine::AddLogSink([&](std::string_view line) { lines.emplace_back(line); });
    frontend::LogLaunchSeed(987654321);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "seed: 987654321 (replay with --seed 987654321)");
}
