// Capsule against box, the overlap the walking characters meet every step: the hard shapes (a capsule
// lying along a face, over an edge, at a corner, inside), and a few thousand random ones held against a
// dense walk along the capsule's segment.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/detail/Geometry.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::detail::MakeBox;
using engine::detail::MakeCapsule;
using engine::detail::Penetration;
using engine::detail::WorldShape;

struct Case {
    const char* name;
    Vector3 a, b;
    float radius;
    bool overlaps;
    float depth;
    Vector3 normal;  // the way the capsule must move out
};

TEST(CapsuleBox, HardShapesAgainstAUnitBox) {
    const WorldShape box = MakeBox({0, 0, 0}, Quaternion::Identity(), {1, 1, 1});
    const float d = 0.2f / std::sqrt(2.0f), c = 0.1f;
    const Vector3 diag = Vector3{1, 1, 1}.Normalized();
    const Case cases[] = {
        {"lying along the top face", {-0.5f, 1.1f, 0}, {0.5f, 1.1f, 0}, 0.3f, true, 0.2f, {0, 1, 0}},
        {"along the top face, longer than the box", {-3, 1.1f, 0.2f}, {3, 1.1f, 0.2f}, 0.3f, true, 0.2f, {0, 1, 0}},
        {"along a side face, turned", {1.05f, -0.5f, -0.5f}, {1.05f, 0.5f, 0.5f}, 0.1f, true, 0.05f, {1, 0, 0}},
        {"along the top face, too high", {-0.5f, 1.4f, 0}, {0.5f, 1.4f, 0}, 0.3f, false, 0, {}},
        {"along the top face, touching only", {-0.5f, 1.25f, 0}, {0.5f, 1.25f, 0}, 0.25f, false, 0, {}},
        {"over an edge", {1 + d, 1 + d, -3}, {1 + d, 1 + d, 3}, 0.3f, true, 0.1f, Vector3{1, 1, 0}.Normalized()},
        {"over an edge, crossing it", {1 + d - 1, 1 + d + 1, 0}, {1 + d + 1, 1 + d - 1, 0}, 0.3f, true, 0.1f,
         Vector3{1, 1, 0}.Normalized()},
        {"an end at a corner", {1 + c, 1 + c, 1 + c}, {3, 3, 3}, 0.3f, true, 0.3f - std::sqrt(3 * c * c), diag},
        {"wholly inside, near a face", {0.8f, -0.5f, 0}, {0.8f, 0.5f, 0}, 0.1f, true, 0.3f, {1, 0, 0}},
        {"through the middle", {-3, 0.25f, 0}, {3, 0.25f, 0}, 0.1f, true, 0.85f, {0, 1, 0}},
        {"a sphere on a face", {0, 0, -1.1f}, {0, 0, -1.1f}, 0.5f, true, 0.4f, {0, 0, -1}},
        {"far away", {5, 5, 5}, {6, 6, 6}, 0.5f, false, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Vector3 normal;
        float depth = 0;
        ASSERT_EQ(Penetration(MakeCapsule(k.a, k.b, k.radius), box, normal, depth), k.overlaps);
        if (!k.overlaps) continue;
        EXPECT_NEAR(depth, k.depth, 1e-5f);
        EXPECT_NEAR(engine::Distance(normal, k.normal), 0, 1e-4f) << normal.x << " " << normal.y << " " << normal.z;
        // The box's side of the same pair points the other way.
        Vector3 back;
        float backDepth = 0;
        ASSERT_TRUE(Penetration(box, MakeCapsule(k.a, k.b, k.radius), back, backDepth));
        EXPECT_FLOAT_EQ(backDepth, depth);
        EXPECT_NEAR(engine::Distance(back, -normal), 0, 1e-6f);
    }
}

// The signed distance from a point to a box, the slow way round, for the walk below.
float SignedDistance(const WorldShape& box, Vector3 p) {
    Vector3 l = box.rotation.Conjugate() * (p - box.center);
    Vector3 q{std::fabs(l.x) - box.halfExtents.x, std::fabs(l.y) - box.halfExtents.y, std::fabs(l.z) - box.halfExtents.z};
    Vector3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

TEST(CapsuleBox, RandomShapesAgreeWithADenseWalkAlongTheSegment) {
    std::mt19937 random(26);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.1f, 1.5f), angle(0, 360);
    int overlapping = 0;
    for (int n = 0; n < 1500; ++n) {
        WorldShape box = MakeBox({unit(random), unit(random), unit(random)},
                                 Quaternion::Euler({angle(random), angle(random), angle(random)}),
                                 {size(random), size(random), size(random)});
        Vector3 a{3 * unit(random), 3 * unit(random), 3 * unit(random)};
        Vector3 b = n % 5 == 0 ? a : Vector3{3 * unit(random), 3 * unit(random), 3 * unit(random)};
        float radius = 0.5f * size(random);
        float nearest = std::numeric_limits<float>::max();
        for (int k = 0; k <= 4000; ++k) nearest = std::min(nearest, SignedDistance(box, a + (b - a) * (k / 4000.0f)));
        float expected = radius - nearest;
        Vector3 normal;
        float depth = 0;
        bool hit = Penetration(MakeCapsule(a, b, radius), box, normal, depth);
        SCOPED_TRACE(n);
        if (expected > 1e-3f) {
            ASSERT_TRUE(hit);
            ++overlapping;
            // The walk's step leaves it a little shallower than the exact deepest point.
            EXPECT_GE(depth, expected - 1e-4f);
            EXPECT_LE(depth, expected + 5e-3f);
            EXPECT_NEAR(normal.Magnitude(), 1, 1e-4f);
        } else if (expected < -1e-3f) {
            EXPECT_FALSE(hit);
        }
    }
    EXPECT_GT(overlapping, 250);
}

}  // namespace
