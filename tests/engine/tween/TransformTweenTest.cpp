// Punches, shakes, jumps, paths and turns of a transform, sampled frame by frame as the player sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/PathTween.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "tests/engine/tween/ScriptedEntity.hpp"

namespace {

using engine::Vector3;
using engine::test::ScriptedScene;

// Local positions after each frame until the tweens are done (and one frame more).
std::vector<Vector3> Track(ScriptedScene& s, double seconds) {
    // The list opens with the position before any further frame, so entry i is the position i
    // frames later. The frame count is rounded, not cut, so that an inexact product such as 14.999
    // still gives 15.
    std::vector<Vector3> out{s.a->transform().localPosition()};
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 30)) + 1; ++i) {
        s.h.Frame();
        out.push_back(s.a->transform().localPosition());
    }
    return out;
}

// Each case gets a new scene, a punch and a full track of positions. The track is then checked for
// its end, its reach and the sides of the start it visited.
TEST(Punch, EndsWhereItBeganAndStaysWithinItsOffset) {
    struct Case {
        engine::PunchSettings punch;
        bool swingsBack;
    };
    // The second and third cases differ only in elasticity: with 1 the punch swings past the start
    // to the other side, with 0 it only ever returns to it.
    const Case cases[] = {
        {engine::kTapPunch, true},
        {{.punch = {0, 2, 0}, .duration = 1, .vibrato = 3, .elasticity = 1}, true},
        {{.punch = {0, 2, 0}, .duration = 1, .vibrato = 3, .elasticity = 0}, false},
        {{.punch = {1, 0, 0}, .duration = 1, .vibrato = 3, .elasticity = 1, .snapping = true}, true},
    };
    for (const Case& c : cases) {
        ScriptedScene s;
        // The start is off the origin and not on whole numbers, so a tween that ended at zero or
        // left a snapped value behind would be noticed.
        Vector3 start{0.25f, 1.5f, -2};
        s.a->transform().SetLocalPosition(start);
        s.InUpdate([&] { engine::TweenPunchPosition(s.a->transform(), c.punch); });
        auto track = Track(s, c.punch.duration);
        EXPECT_EQ(track.back(), start);
        bool back = false, forward = false;
        for (Vector3 p : track) {
            Vector3 d = p - start;
            // Snapping rounds the position itself, which can carry it beyond the punch: 0.25 - 1 =
            // -0.75 becomes -1, an offset of 1.25. The bound therefore holds only for the other
            // cases.
            if (!c.punch.snapping) {
                EXPECT_LE(std::fabs(d.y), std::fabs(c.punch.punch.y) + 1e-6f);
                EXPECT_LE(std::fabs(d.x), std::fabs(c.punch.punch.x) + 1e-6f);
            }
            // The dot product with the punch tells the side: positive is along it, negative is the
            // swing back. Only the sign matters, so nothing is normalised, and the small threshold
            // keeps rounding noise from counting.
            float along = d.x * c.punch.punch.x + d.y * c.punch.punch.y;
            back |= along < -1e-7f;
            forward |= along > 1e-7f;
        }
        EXPECT_TRUE(forward);
        EXPECT_EQ(back, c.swingsBack) << "elasticity " << c.punch.elasticity;
        if (c.punch.snapping) {
            // The last two entries are left out. They are the finishing frame and the one after
            // it, where the position is back at the unrounded 0.25.
            for (std::size_t i = 0; i + 2 < track.size(); ++i) EXPECT_EQ(track[i].x, std::round(track[i].x));
        }
    }
}

TEST(Shake, EndsWhereItBeganStaysWithinItsStrengthAndRepeatsFromTheSeed) {
    // Each run builds a new scene and seeds its random generator before the shake is made, so that
    // the track depends on the settings and the seed alone.
    auto run = [](engine::ShakeSettings shake, std::uint64_t seed) {
        engine::RuntimeConfig config;
        config.seed = seed;
        ScriptedScene s;
        s.h.runtime().random().Seed(seed);
        s.a->transform().SetLocalPosition({10, 20, 0});
        s.InUpdate([&] { engine::TweenShakePosition(s.a->transform(), shake); });
        return Track(s, shake.duration);
    };
    // The third case has unequal strengths, with none on z, so the bounds below are tested axis by
    // axis and z has to stay still.
    const engine::ShakeSettings cases[] = {
        {.duration = 0.5f, .strength = engine::Uniform(10), .vibrato = 20, .randomness = 1, .fadeOut = true},
        {.duration = 1, .strength = engine::Uniform(5), .vibrato = 30, .randomness = 1, .fadeOut = false},
        {.duration = 3, .strength = {100, 50, 0}, .vibrato = 30, .randomness = 30, .fadeOut = true},
    };
    for (const auto& shake : cases) {
        auto track = run(shake, 7);
        EXPECT_EQ(track.back(), (Vector3{10, 20, 0}));
        float reach = 0;
        for (Vector3 p : track) {
            Vector3 d = p - Vector3{10, 20, 0};
            EXPECT_LE(std::fabs(d.x), shake.strength.x + 1e-3f);
            EXPECT_LE(std::fabs(d.y), shake.strength.y + 1e-3f);
            EXPECT_LE(std::fabs(d.z), shake.strength.z + 1e-3f);
            reach = std::max(reach, d.Magnitude());
        }
        // The bounds above would also pass for a shake that never moves, so at least a tenth of
        // the strength must be reached.
        EXPECT_GT(reach, 0.1f * shake.strength.x);
        // The whole tracks are compared exactly: the same seed has to repeat the shake frame for
        // frame, and another seed must change it.
        EXPECT_EQ(run(shake, 7), track);
        EXPECT_NE(run(shake, 8), track);
    }
    // With fade-out the last moves are smaller than the first ones.
    auto faded = run(cases[2], 3);
    // Gives the largest distance from the start among the entries from "from" up to but not
    // including "to".
    auto size = [&](std::size_t from, std::size_t to) {
        float m = 0;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, (faded[i] - Vector3{10, 20, 0}).Magnitude());
        return m;
    };
    // The shake lasts 3 s or 90 frames, so this compares its last half second, from entry 75 on,
    // with its first, entries 0 to 14.
    EXPECT_LT(size(75, faded.size()), 0.3f * size(0, 15));
}

TEST(Jump, LandsOnItsEndWithItsArcPeakingAtThePower) {
    ScriptedScene s;
    engine::Transform& tr = s.a->transform();
    tr.SetPosition({0, 1, 0});
    s.InUpdate([&] {
        // Linear easing replaces the default so that a share of the time is the same share of the
        // way, which the frame numbers below rely on.
        engine::TweenJump(tr, {.end = {3, 1, -6}, .power = 0.5f, .jumps = 1, .duration = 1})
            .SetEase(engine::Ease::Linear);
    });
    auto track = Track(s, 1);
    EXPECT_EQ(tr.position(), (Vector3{3, 1, -6}));
    float peak = 0;
    for (std::size_t i = 0; i < track.size(); ++i) {
        // Start and end both lie at y = 1, so the height of the arc is simply y - 1.
        peak = std::max(peak, track[i].y - 1);
        // x and z move on the straight line from start to end.
        EXPECT_NEAR(track[i].z, -2 * track[i].x, 1e-4);
    }
    EXPECT_NEAR(peak, 0.5f, 1e-5);
    EXPECT_NEAR(track[15].y, 1.5f, 1e-5);  // the middle of the second (half way) frame is the top

    // Two jumps: back on the line at the half, two tops.
    s.InUpdate([&] {
        // The second jump starts where the first one landed, at {3, 1, -6}, and leads back to the
        // first start.
        engine::TweenJump(tr, {.end = {0, 1, 0}, .power = 1, .jumps = 2, .duration = 1}).SetEase(engine::Ease::Linear);
    });
    track = Track(s, 1);
    // Each jump is a parabola, power * 4u(1 - u). Of two jumps in 30 frames the first takes 15, so
    // frame 7 is at u = 14/30 and the height above the line is about 0.996, just short of the top.
    EXPECT_NEAR(track[7].y, 1 + 1 * 4 * (14.0f / 30) * (16.0f / 30), 1e-4);
    EXPECT_NEAR(track[15].y, 1, 1e-4);
    EXPECT_EQ(tr.position(), (Vector3{0, 1, 0}));
}

TEST(Path, ClosedPathReturnsToItsStartEachLoopAndPassesEveryWaypoint) {
    // A sits under a parent that is moved to z = 5. A path read in world space would then be 5
    // off, so the local comparisons below would fail.
    ScriptedScene s(R"({"entities": [{"name": "Parent", "children": [{"name": "A"}]}]})", "Parent/A");
    s.h.Find("Parent")->transform().SetPosition({0, 0, 5});
    engine::Transform& tr = s.a->transform();
    Vector3 start{0, -0.8f, 0};
    tr.SetLocalPosition(start);
    const std::vector<Vector3> waypoints = {{1.5f, -0.8f, 0}, {4, -0.8f, 0}, {4, -0.8f, 4}, {-4, -0.8f, 4}};
    // Three seconds are 90 frames, which is where the 90 in the index arithmetic below comes from.
    // Change them together.
    const float loop = 3;
    s.InUpdate([&] {
        // Closing the path adds the leg from the last waypoint back to the start, so the start
        // isn't listed among the waypoints. The loops are endless and the test watches three of
        // them.
        engine::TweenPath(tr, {.waypoints = waypoints, .duration = loop, .space = engine::PathSpace::Local,
                               .resolution = 10, .closed = true, .lookAhead = 0.05f})
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1);
    });
    std::vector<Vector3> track{tr.localPosition()};
    // The parent is moved but not turned, so world and local rotation are the same here and in the
    // loop below.
    std::vector<Vector3> forwards{tr.rotation() * Vector3::Forward()};
    for (int i = 0; i < 3 * 90; ++i) {
        s.h.Frame();
        track.push_back(tr.localPosition());
        forwards.push_back(tr.localRotation() * Vector3::Forward());
    }
    for (int k = 0; k <= 3; ++k) EXPECT_NEAR(engine::Distance(track[static_cast<std::size_t>(k * 90)], start), 0, 1e-3) << "loop " << k;

    std::vector<float> steps;
    // Collects the distance covered in each frame of the first loop. The longest one sets how far
    // a waypoint may lie from a sample.
    for (std::size_t i = 1; i <= 90; ++i) steps.push_back(engine::Distance(track[i - 1], track[i]));
    float hi = *std::max_element(steps.begin(), steps.end());
    // The path can pass a waypoint between two frames. The nearer sample is then at most about
    // half a step away, which is the limit used here.
    for (Vector3 w : waypoints) {
        float nearest = 1e9f;
        for (std::size_t i = 0; i <= 90; ++i) nearest = std::min(nearest, engine::Distance(track[i], w));
        EXPECT_LT(nearest, hi * 0.5f + 1e-3f) << w.x << "," << w.z;
    }
    // The +z axis looks at the point 0.05 of the loop (4.5 frames) ahead.
    for (std::size_t i = 0; i + 5 < track.size(); ++i) {
        // Ahead by 0.05 * 90 = 4.5 frames means halfway between entries i + 4 and i + 5. The loop
        // bound keeps i + 5 inside the track.
        Vector3 ahead = (track[i + 4] + track[i + 5]) * 0.5f - track[i];
        // For two unit vectors a dot product above 0.99 means an angle under about 8 degrees.
        EXPECT_GT(engine::Dot(forwards[i], ahead.Normalized()), 0.99f) << "frame " << i;
    }
}

TEST(Path, MovesAtConstantSpeedAlongUnevenlySpacedPoints) {
    ScriptedScene s;
    engine::Transform& tr = s.a->transform();
    // Segments of length 1, 4 and 1: by curve parameter the middle one would be crossed four times faster.
    s.InUpdate([&] {
        engine::TweenPath(tr, {.waypoints = {{1, 0, 0}, {5, 0, 0}, {6, 0, 0}}, .duration = 2})
            .SetEase(engine::Ease::Linear);
    });
    auto track = Track(s, 2);
    EXPECT_EQ(track.back(), (Vector3{6, 0, 0}));
    // The way is 6 long and takes 60 frames, so each step should be 0.1, give or take 3 percent.
    // The last entry is left out because it was taken after the end, where nothing moves.
    for (std::size_t i = 1; i + 1 < track.size(); ++i)
        EXPECT_NEAR(track[i].x - track[i - 1].x, 6.0f / 60, 0.03f * 6 / 60) << "frame " << i;
}

TEST(Rotation, TurnsByTheShortestRouteToWorldEulerAngles) {
    ScriptedScene s;
    engine::Transform& tr = s.a->transform();
    tr.SetEulerAngles({0, 350, 0});
    // From 350 to 10 degrees it is 20 by way of 0 and 340 the other way, so the two routes are far
    // apart at the halfway frame.
    s.InUpdate([&] { engine::TweenRotation(tr, {0, 10, 0}, 1).SetEase(engine::Ease::Linear); });
    s.h.Frame(15);
    float yaw = tr.eulerAngles().y;
    // Close to zero the yaw may read as 0.01 or as 359.99. Taking the smaller of the angle and its
    // complement accepts both.
    EXPECT_NEAR(std::min(yaw, 360 - yaw), 0, 1e-2);  // through 0, not round by 180
    s.h.Frame(15);
    EXPECT_NEAR(tr.eulerAngles().y, 10, 1e-3);
}

TEST(LookAt, EndsFacingThePointAndAnAxisConstraintTurnsOnlyAboutIt) {
    ScriptedScene s;
    engine::Transform& tr = s.a->transform();
    s.InUpdate([&] { engine::TweenLookAt(tr, {.point = {3, 4, 0}, .duration = 0.5f}); });
    s.h.Seconds(0.5);
    // The point {3, 4, 0} is 5 away from the origin, so the unit direction to it is {0.6, 0.8, 0},
    // and a dot product of 1 means facing it.
    EXPECT_NEAR(engine::Dot(tr.forward(), Vector3{0.6f, 0.8f, 0}), 1, 1e-4);

    // The first turn left the entity pitched. Without this reset the constrained turn wouldn't
    // start level, and the last check could not expect forward.y to be 0.
    tr.SetRotation(engine::Quaternion::Identity());
    s.InUpdate([&] {
        // Turning only about Y ignores the height of the point. Equal x and z leave a yaw of 45
        // degrees and no pitch.
        engine::TweenLookAt(tr, {.point = {5, 5, 5}, .duration = 0.5f, .axis = engine::AxisConstraint::Y});
    });
    s.h.Seconds(0.5);
    EXPECT_NEAR(tr.eulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(tr.forward().y, 0, 1e-5);
}

}  // namespace
