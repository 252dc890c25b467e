// The seed of a launch. A player's sessions each draw their own weather and lotteries, so a launch of the
// window or the browser build gets a fresh seed, written to the log so that the session can be replayed
// with --seed. Headless runs, and window runs for automation (--frames, --screenshot), keep seed 1 unless
// told otherwise, so that they repeat exactly.
#pragma once

#include <cstdint>

namespace frontend {

struct CommandLine;

// A seed no earlier launch is likely to have had (the system's entropy mixed with the clock).
std::uint64_t FreshSeed();
// The seed the window runner starts with: the given one, 1 for automation runs, else a fresh one.
std::uint64_t WindowLaunchSeed(const CommandLine& cmd);
// "seed: N (replay with --seed N)" in the development log.
void LogLaunchSeed(std::uint64_t seed);

}  // namespace frontend
