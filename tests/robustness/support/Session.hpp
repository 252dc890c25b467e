// Play sessions as the headless runner's input lines. RandomSession: taps anywhere on the screen (most of
// the scene's tappable things are hit now and then), the keys and named inputs, held axes, and now and
// then the app paused, sent to the background or brought back. CampfireSession: what a player does by the
// fire, round after round (harvests, treats, the story, settings and fishing menus, a fishing trip, the
// pot, a trip to the background), over a sparser random session. The same seed gives the same lines.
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

// One round of play by the fire, 75 s long; a tap on something not there yet only logs a line.
struct RoundStep {
    double at;
    const char* action;
};
inline constexpr RoundStep kCampfireRound[] = {
    {0, "tap World/Plants/Kinomi1"},
    {0.6, "tap World/Plants/Kinomi2"},
    {1.2, "tap World/Plants/Kinomi3"},
    {3, "tap World/Kettle"},
    {8, "tap World/Marshmallow"},
    {13, "tap World/Radio"},
    {16, "tap World/Player"},
    {18, "tap UI/MenuBar/Entries/StoryEntry"},
    {19, "tap UI/StoryMenu/Chapters/Chapter1/Offer/PriceButton"},
    {20, "tap UI/StoryMenu/Close"},
    {22, "tap UI/MenuBar/Entries/SettingsEntry"},
    {23, "tap UI/SettingsMenu/Dof"},
    {24, "tap UI/SettingsMenu/Close"},
    {26, "tap UI/MenuBar/Entries/FishingEntry"},
    {40, "tap UI/FishingHud/CatchButton"},
    {44, "tap UI/FishingHud/StopPanel/StopButton"},
    {55, "tap World/Unlocks/Pot"},
    {62, "focus-lost"},
    {62.1, "pause"},
    {64, "resume"},
    {64.1, "focus-gained"},
    {68, "tap World/BigBirdPlace/Stand/BigBird"},
};

inline std::string CampfireSession(std::uint64_t seed, double seconds = 600) {
    // Fishing, the pot, the bird and the items open up at once, as a player some chapters in has them.
    std::string script =
        "0.1 call Game/KaihouLevel KaihouLevel.FishingKaihou\n"
        "0.1 call Game/KaihouLevel KaihouLevel.NabeKaihou\n"
        "0.1 call Game/KaihouLevel KaihouLevel.BirdKaihou\n"
        "0.1 call Game/KaihouLevel KaihouLevel.ItemKaihou\n";
    for (double round = 1; round + 75 <= seconds; round += 75) {
        for (const RoundStep& step : kCampfireRound) script += fmt::format("{:.3f} {}\n", round + step.at, step.action);
    }
    return script + RandomSession(seed, {.seconds = seconds, .meanGap = 4, .pauseShare = 0});
}

}  // namespace robust
