// The game's draws: integers from [lower, upper) with the upper bound excluded, reals from [lower, upper]
// with both included, repeatable from the seed.
#include <gtest/gtest.h>

#include <set>

#include "engine/time/Random.hpp"

TEST(Random, IntegerDrawsExcludeTheUpperBound) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(0, 5));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(r.Range(3, 3), 3);  // an empty range gives its lower bound
    EXPECT_EQ(r.Range(0, 1), 0);
}

TEST(Random, RealDrawsStayWithinBothBounds) {
    engine::Random r(9);
    float lo = 1, hi = -1;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(-4.0f, 4.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_GE(v, -4.0f);
        ASSERT_LE(v, 4.0f);
    }
    EXPECT_LT(lo, -3.9f);
    EXPECT_GT(hi, 3.9f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameDraws) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
