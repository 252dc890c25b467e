#include "frontend/LaunchSeed.hpp"

#include <chrono>
#include <fmt/format.h>
#include <random>

#include "engine/app/Log.hpp"
#include "frontend/CommandLine.hpp"

namespace frontend {

std::uint64_t FreshSeed() {
    std::random_device entropy;
    std::uint64_t seed = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
    seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Kept below 2^53 so that the number reads back the same wherever a double carries it (the page).
    seed &= (std::uint64_t{1} << 53) - 1;
    return seed == 0 ? 1 : seed;
}

std::uint64_t WindowLaunchSeed(const CommandLine& cmd) {
    if (cmd.seedGiven) return cmd.seed;
    bool automation = cmd.frames > 0 || !cmd.screenshot.empty();
    return automation ? cmd.seed : FreshSeed();
}

void LogLaunchSeed(std::uint64_t seed) { engine::Log(fmt::format("seed: {} (replay with --seed {})", seed, seed)); }

}  // namespace frontend
