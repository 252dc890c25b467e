/*
 * Checks the easing curves at five evenly spaced points within a small tolerance, then exactly at
 * both ends and beyond them.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.hpp"

using engine::Ease;

TEST(Ease, CurvesAtQuarterStepsMatchTheStandardFormulas) {
    struct Case {
        Ease ease;
        float expected[5];  // at 0, 1/4, 1/2, 3/4, 1
    };
    // Worked out by hand from the formulas in Ease.hpp.
    const Case cases[] = {
        {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
        {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
        {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
        {Ease::OutBounce, {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
    };
    // Dividing by 4.0f keeps the fraction, where i / 4 would be 0 up to the last step. As an
    // example, OutQuad at 1/4 is 1 - 0.75 * 0.75 = 0.4375.
    for (const Case& c : cases)
        for (int i = 0; i <= 4; ++i)
            EXPECT_NEAR(engine::Evaluate(c.ease, i / 4.0f), c.expected[i], 1e-6f)
                << "ease " << static_cast<int>(c.ease) << " at " << i << "/4";
}

TEST(Ease, EndsArePinnedAndOutsideValuesClamped) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBounce}) {
        // The ends are compared exactly, since a tolerance would let a curve stop just short of
        // its target.
        EXPECT_EQ(engine::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(engine::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(engine::Evaluate(e, -2.0f), 0.0f);
        EXPECT_EQ(engine::Evaluate(e, 3.0f), 1.0f);
    }
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}
