// The seeded random source. One algorithm (PCG32) on every platform, so a headless run is repeatable from
// its seed. Draws follow the game's rules: an integer from [lower, upper) with the upper bound excluded,
// a real from [lower, upper] with both bounds included.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextUInt();
    // [lower, upper); returns lower when the range is empty.
    int Range(int lower, int upper);
    // [lower, upper]; either order of the bounds works.
    float Range(float lower, float upper);
    // [0, 1]
    float Value01();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
