// Rigid bodies: a character falls onto a ground box, stands there, finds the ground with a short probe
// from its feet, jumps by the velocity change its force mode gives, and walks into a wall without
// passing it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/engine/physics/PhysicsProbes.hpp"
#include "tests/support/Harness.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr float kGravity = -9.81f;

// Ground top at y = 0, a wall whose face is at x = 3. The character's pivot is at its feet: a capsule
// 2 high, radius 0.5, centred 1 above the pivot. It starts 3 above the ground.
std::string Scene(const std::string& playerComponents) {
    return R"({"entities": [
      {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Wall", "transform": {"position": [3.5, 1, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 4]}}]},
      {"name": "Player", "tag": "Player", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "Rigidbody", "fields": {"mass": 2}},
                      {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.5, "height": 2}})" +
           playerComponents + R"(]}
    ]})";
}

engine::Vector3 PlayerPosition(engine::test::Harness& h) { return h.Find("Player")->transform().position(); }

TEST(Rigidbody, FallsOntoTheGroundAndStands) {
    engine::test::Harness h{physics_test::Register};
    ASSERT_TRUE(h.LoadText(Scene("")));
    h.Seconds(0.3);
    EXPECT_LT(h.Get<engine::Rigidbody>("Player")->velocity.y, -1.0f);  // still falling
    h.Seconds(1.5);
    EXPECT_NEAR(PlayerPosition(h).y, 0.0f, 1e-3f);
    EXPECT_EQ(h.Get<engine::Rigidbody>("Player")->velocity.y, 0.0f);
    float landed = PlayerPosition(h).y;
    h.Seconds(2);
    EXPECT_NEAR(PlayerPosition(h).y, landed, 1e-4f);

    // The character's ground probe: 0.16 down from its feet finds the ground, not its own capsule.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(h.runtime(), engine::Ray{PlayerPosition(h), {0, -1, 0}}, hit, 0.16f));
    EXPECT_EQ(hit.entity->tag(), "Ground");
    EXPECT_NEAR(hit.distance, 0.0f, 1e-3f);
}

TEST(Rigidbody, JumpChangesVelocityByWhatTheForceModeGives) {
    struct Case {
        const char* mode;
        float power;
    };
    // Each gives the body of mass 2 a change of 4 units/s in one step of 0.02 s.
    const Case cases[] = {
        {"Force", 400},         // force x step / mass
        {"Impulse", 8},         // impulse / mass
        {"Acceleration", 200},  // acceleration x step
        {"VelocityChange", 4},
    };
    for (const Case& c : cases) {
        engine::test::Harness h{physics_test::Register};
        ASSERT_TRUE(h.LoadText(Scene(std::string(R"(, {"type": "Jumper", "fields": {"power": )") +
                                     std::to_string(c.power) + R"(, "mode": ")" + c.mode + R"("}})")));
        h.Input("2 key Space");
        h.RunUntil(2.5);
        auto& samples = h.Get<physics_test::Jumper>("Player")->samples;
        std::size_t first = 0;
        while (first < samples.size() && samples[first] <= 0) ++first;
        ASSERT_LT(first, samples.size()) << c.mode << ": never left the ground";
        // Standing still just before; the jump step adds 4 and the step's gravity.
        EXPECT_EQ(samples[first - 1], 0.0f) << c.mode;
        EXPECT_NEAR(samples[first], 4.0f + kGravity * kStep, 1e-4f) << c.mode;
        // The force was used up by that one step: from then on only gravity acts.
        EXPECT_NEAR(samples[first + 1], samples[first] + kGravity * kStep, 1e-4f) << c.mode;
        EXPECT_GT(PlayerPosition(h).y, 0.3f) << c.mode;
        // Back down and standing again.
        h.Seconds(2);
        EXPECT_NEAR(PlayerPosition(h).y, 0.0f, 1e-3f) << c.mode;
    }
}

TEST(Rigidbody, WalkingIntoAWallStopsAtItsFace) {
    engine::test::Harness h{physics_test::Register};
    ASSERT_TRUE(h.LoadText(Scene(R"(, {"type": "Walker", "fields": {"speed": 2}})")));
    h.Seconds(4);
    EXPECT_NEAR(PlayerPosition(h).x, 2.5f, 1e-3f);
    EXPECT_NEAR(PlayerPosition(h).y, 0.0f, 1e-3f);
}

TEST(Rigidbody, KinematicBodyOnlyFollowsMovePosition) {
    engine::test::Harness h{physics_test::Register};
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Lift", "transform": {"position": [0, 2, 0]},
       "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"}]}
    ]})"));
    h.Seconds(1);
    EXPECT_EQ(h.Find("Lift")->transform().position().y, 2.0f);
    h.Get<engine::Rigidbody>("Lift")->MovePosition({0, -0.2f, 0});  // into the ground: nothing pushes back
    h.Frame(2);
    EXPECT_FLOAT_EQ(h.Find("Lift")->transform().position().y, -0.2f);
}

}  // namespace
