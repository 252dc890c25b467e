// The soak: a scene played headless at the fixed step for a long time with a random session from a seed
// (taps, keys, axes, pauses, focus changes), checked as it runs: the number of entities stays bounded,
// and the game's counts and levels stay in range; with a data folder, the save the game left on disk at
// the end loads as exactly what its store holds. The test runs a short one; the driver program runs any
// length (30 game days for the full form). Leaks are LeakSanitizer's to find, at the end of the process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace robust {

struct SoakConfig {
    std::string contentDir;
    std::string generatedDir;        // the built art and sounds; scenes with sound clips need it
    std::string scene = "campfire";  // name under content/scenes, or a path
    std::string dataDir;             // where the game saves (through the store's writer thread); empty: memory
    std::uint64_t seed = 1;
    double seconds = 600;
    double days = 0;                 // when above 0: game days of the scene's sky cycle instead of seconds
    double checkEvery = 30;          // game seconds between checks of the values
};

struct SoakReport {
    std::vector<std::string> faults;  // empty when the run held up
    long long frames = 0;
    std::size_t entitiesAtStart = 0, mostEntities = 0, entitiesAtEnd = 0;
    int checks = 0;
    int valuesChecked = 0;
    int keysSaved = 0;                // in the save on disk at the end (with a data folder)
    double seconds = 0;               // game seconds played
    std::string Summary() const;
};

SoakReport RunSoak(const SoakConfig& config);

}  // namespace robust
