// Box against box for boxes turned alike (the props and triggers of a scene mostly are): the overlap is
// then the one along the boxes' shared axes, with the least of them as the way out.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/detail/Geometry.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;

TEST(BoxBox, BoxesTurnedAlikeOverlapAlongTheirSharedAxes) {
    std::mt19937 random(26);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.1f, 1.5f), angle(0, 360);
    int overlapping = 0;
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE(n);
        Quaternion turn = n % 2 ? Quaternion::Identity() : Quaternion::Euler({angle(random), angle(random), angle(random)});
        Vector3 cp{unit(random), unit(random), unit(random)}, cq{unit(random), unit(random), unit(random)};
        Vector3 hp{size(random), size(random), size(random)}, hq{size(random), size(random), size(random)};
        // The same pair in the boxes' own frame, where the overlap is plain arithmetic.
        Vector3 between = turn.Conjugate() * (cq - cp);
        float expected = std::numeric_limits<float>::max();
        Vector3 expectedNormal;
        for (int i = 0; i < 3; ++i) {
            float d = i == 0 ? between.x : (i == 1 ? between.y : between.z);
            float reach = (i == 0 ? hp.x + hq.x : (i == 1 ? hp.y + hq.y : hp.z + hq.z)) - std::fabs(d);
            if (reach < expected) {
                expected = reach;
                Vector3 axis{i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f};
                expectedNormal = turn * (d > 0 ? -axis : axis);
            }
        }
        Vector3 normal;
        float depth = 0;
        bool hit = engine::detail::Penetration(engine::detail::MakeBox(cp, turn, hp),
                                               engine::detail::MakeBox(cq, turn, hq), normal, depth);
        if (std::fabs(expected) < 1e-4f) continue;  // touching, to within rounding
        ASSERT_EQ(hit, expected > 0);
        if (!hit) continue;
        ++overlapping;
        EXPECT_NEAR(depth, expected, 1e-4f);
        EXPECT_NEAR(engine::Distance(normal, expectedNormal), 0, 1e-4f);
    }
    EXPECT_GT(overlapping, 500);
}

}  // namespace
