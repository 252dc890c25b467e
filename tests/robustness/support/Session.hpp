// A random play session from a seed, as the headless runner's input lines: taps anywhere on the screen
// (most of the scene's tappable things are hit now and then), the keys and named inputs, held axes, and
// now and then the app paused, sent to the background or brought back. The same seed gives the same lines.
#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "tests/robustness/support/Generator.hpp"

namespace robust {

struct SessionMix {
    double seconds = 600;
    double meanGap = 1.5;        // seconds between events, on average
    double pauseShare = 0.03;    // of events: the app leaves and comes back (pause or focus)
};

inline std::string RandomSession(std::uint64_t seed, const SessionMix& mix = {}) {
    Generator g(seed);
    auto real = [&g](double lo, double hi) { return lo + (hi - lo) * static_cast<double>(g.Next() >> 11) / 9007199254740992.0; };
    const char* const keys[] = {"Space", "Left", "Right", "Up", "Down"};
    const char* const named[] = {"Submit", "Start"};
    const char* const axes[] = {"Horizontal", "Vertical"};
    std::string script;
    for (double t = real(0.1, mix.meanGap); t < mix.seconds; t += real(0.05, 2 * mix.meanGap)) {
        double roll = real(0, 1);
        if (roll < mix.pauseShare) {
            bool focus = g.Coin();
            double away = real(0.1, 5);
            script += fmt::format("{:.3f} {}\n{:.3f} {}\n", t, focus ? "focus-lost" : "pause", t + away,
                                  focus ? "focus-gained" : "resume");
            t += away;
        } else if (roll < 0.70) {
            script += fmt::format("{:.3f} tap-screen {:.0f} {:.0f}\n", t, real(0, 1080), real(0, 1920));
        } else if (roll < 0.85) {
            script += fmt::format("{:.3f} key {}\n", t, keys[g.Below(5)]);
        } else if (roll < 0.93) {
            script += fmt::format("{:.3f} press {}\n", t, named[g.Below(2)]);
        } else {
            script += fmt::format("{:.3f} axis {} {}\n", t, axes[g.Below(2)], static_cast<int>(g.Below(3)) - 1);
        }
    }
    return script;
}

}  // namespace robust
