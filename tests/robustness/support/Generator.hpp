// A small seeded generator (splitmix64) with the same sequence on every platform and standard library,
// for the crash model and the fuzz replay driver: a failing case repeats from its seed alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace robust {

class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }  // 0 .. n-1
    std::size_t Upto(std::size_t n) { return static_cast<std::size_t>(Next() % (n + 1)); }           // 0 .. n
    bool Coin() { return Next() & 1; }

private:
    std::uint64_t state_;
};

}  // namespace robust
