// The game's pace as new players meet it, played by the scripted player of PacingPlayer.hpp from an
// empty save: the first nut within the first three minutes, the first chapter within the first session,
// the credits within about an hour and a half of play, and no long stretch with nothing new. make test
// plays a few seeds; EMBERISLE_PACING_SEEDS=20 plays the study that docs/story.md reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/content/story/PacingPlayer.hpp"

namespace {

using storyplay::Pace;
using storyplay::PacingPlayer;

int Seeds(int fallback) {
    const char* n = std::getenv("EMBERISLE_PACING_SEEDS");
    return n ? std::max(1, std::atoi(n)) : fallback;
}

std::string DataDir(const char* way, std::uint64_t seed) {
    return ::testing::TempDir() + fmt::format("emberisle-pacing-{}-{}-{}", way, seed, ::getpid());
}

struct Spread {
    double median, low, high;
};
Spread Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void Report(const char* way, const std::vector<Pace>& paces) {
    std::vector<double> nut, ch1, credits, quiet;
    for (const Pace& p : paces) {
        nut.push_back(p.firstNut);
        ch1.push_back(p.chapter1);
        credits.push_back(p.credits);
        quiet.push_back(p.longestQuiet);
    }
    auto line = [&](const char* what, const std::vector<double>& v) {
        Spread s = Of(v);
        std::printf("pacing %s %-14s median %7.0f s  range %7.0f .. %7.0f s\n", way, what, s.median, s.low, s.high);
    };
    line("first nut", nut);
    line("chapter 1", ch1);
    line("credits", credits);
    line("longest quiet", quiet);
}

struct Way {
    const char* name;
    double sessionSeconds;  // 0: one sitting
    double hoursApart;
    int seeds;
};

void PlayAndCheck(const Way& way) {
    std::vector<Pace> paces;
    for (int seed = 1; seed <= way.seeds; ++seed) {
        PacingPlayer player(seed, way.sessionSeconds, way.hoursApart, DataDir(way.name, seed));
        Pace pace = player.Run(3 * 3600);
        paces.push_back(pace);
        SCOPED_TRACE(fmt::format("{}, seed {}", way.name, seed));
        EXPECT_GE(pace.firstNut, 0);
        EXPECT_LE(pace.firstNut, 180) << "the first nut within the first three minutes";
        EXPECT_GE(pace.chapter1, 0);
        EXPECT_LE(pace.chapter1, 300) << "the first chapter within the first five minutes";
        EXPECT_GE(pace.credits, 0) << "the credits within three hours of play";
        EXPECT_LE(pace.credits, 110 * 60) << "about an hour and a half of play to the credits";
        EXPECT_LE(pace.longestQuiet, 330) << "from " << pace.quietFrom << " s of play on, nothing new";
    }
    Report(way.name, paces);
}

// Five-minute sessions three hours apart, as a phone game is played: the time away is credited as
// stamina, and each start begins the sky and the weather anew.
TEST(Pacing, ShortSessionsReachEveryChapterAndTheCredits) { PlayAndCheck({"sessions", 300, 3, Seeds(2)}); }

// One long sitting, stamina coming back only as it refills and from the pot.
TEST(Pacing, OneSittingReachesTheCredits) { PlayAndCheck({"sitting", 0, 0, Seeds(1)}); }

}  // namespace
