/*
 * Steps a 64-bit linear congruential state and scrambles the old state into 32 output bits. Both
 * ranges and Value01 draw from this one sequence, so an extra draw anywhere shifts the results
 * that follow; an empty integer range takes none.
 */
#include "engine/time/Random.hpp"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when `rot` is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int lower, int upper) {
    if (upper <= lower) return lower;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(upper) - lower);
    // Rejection sampling keeps the draw uniform for spans that do not divide 2^32.
    std::uint64_t limit = (0x100000000ULL / span) * span;
    std::uint64_t r;
    // For a span of 6 the limit is 4294967292, so the top four values are drawn again.
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(lower + static_cast<std::int64_t>(r % span));
}

float Random::Value01() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float Random::Range(float lower, float upper) {
    double t = static_cast<double>(NextUInt()) / 4294967295.0;
    return static_cast<float>(lower + (static_cast<double>(upper) - lower) * t);
}

}  // namespace engine
