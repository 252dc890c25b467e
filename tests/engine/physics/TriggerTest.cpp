// Trigger contacts: a ball flown through a trigger box sends enter once, stay in every step inside and
// exit once, to both entities; contacts also end when a collider stops taking part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/engine/physics/PhysicsProbes.hpp"
#include "tests/support/Harness.hpp"

namespace {

// The ball starts at x = -3.05 and flies +x at 5 units/s, 0.1 a step: its edge passes the box's face at
// x = -1 between steps 15 and 16 and leaves the far face at x = 1 between steps 45 and 46.
constexpr const char* kFlight = R"({"entities": [
  {"name": "Box", "tag": "Sun",
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
                  {"type": "ContactRecorder"}]},
  {"name": "Ball", "tag": "Player", "transform": {"position": [-3.05, 0, 0]},
   "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "velocity": [5, 0, 0]}},
                  {"type": "SphereCollider", "fields": {"radius": 0.5}},
                  {"type": "ContactRecorder"}]}
]})";

class TriggerTest : public ::testing::Test {
protected:
    // Runs fixed steps (frames of 1/30 s hold 1 or 2 of them) until `count` have run in all.
    void Steps(int count) {
        while (steps() < count) h.Frame();
    }
    int steps() { return static_cast<int>(std::llround(h.runtime().time().fixedTime / 0.02)); }
    std::size_t IndexOf(const std::string& line) {
        const auto& lines = h.log().lines();
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
    engine::test::Harness h{physics_test::Register};
};

TEST_F(TriggerTest, BallThroughBoxEntersStaysAndExitsOnBothSides) {
    ASSERT_TRUE(h.LoadText(kFlight));
    Steps(15);
    EXPECT_EQ(h.log().Count("Box enter Ball (Player)"), 0);
    Steps(16);
    EXPECT_EQ(h.log().Count("Box enter Ball (Player)"), 1);
    EXPECT_EQ(h.log().Count("Ball enter Box (Sun)"), 1);
    EXPECT_EQ(h.log().Count("Box stay Ball (Player)"), 0);  // not in the step it began
    Steps(45);
    EXPECT_EQ(h.log().Count("Box exit Ball (Player)"), 0);
    Steps(60);
    EXPECT_EQ(h.log().Count("Box enter Ball (Player)"), 1);
    EXPECT_EQ(h.log().Count("Box stay Ball (Player)"), 29);  // steps 17 to 45
    EXPECT_EQ(h.log().Count("Ball stay Box (Sun)"), 29);
    EXPECT_EQ(h.log().Count("Box exit Ball (Player)"), 1);
    EXPECT_EQ(h.log().Count("Ball exit Box (Sun)"), 1);
    EXPECT_LT(IndexOf("Box enter Ball (Player)"), IndexOf("Box stay Ball (Player)"));
    const auto& lines = h.log().lines();
    auto lastStay = std::find(lines.rbegin(), lines.rend(), "Box stay Ball (Player)");
    EXPECT_GT(IndexOf("Box exit Ball (Player)"), static_cast<std::size_t>(lines.rend() - lastStay - 1));
    // A trigger does not stop a body.
    EXPECT_FLOAT_EQ(h.Get<engine::Rigidbody>("Ball")->velocity.x, 5.0f);
}

TEST_F(TriggerTest, ContactEndsWhenAColliderStopsTakingPart) {
    struct Case {
        const char* what;
        void (*stop)(engine::test::Harness&);
        const char* boxSees;   // line expected on the box's side ("" when it sees nothing)
        const char* ballSees;  // line expected on the ball's side
    };
    const Case cases[] = {
        {"ball collider disabled", [](engine::test::Harness& t) { t.Get<engine::Collider>("Ball")->SetEnabled(false); },
         "Box exit Ball (Player)", "Ball exit Box (Sun)"},
        {"box deactivated", [](engine::test::Harness& t) { t.Find("Box")->SetActive(false); }, "",
         "Ball exit Box (Sun)"},
        // The leaving entity's tag is still readable when the exit arrives.
        {"ball destroyed", [](engine::test::Harness& t) {
             t.Find("Ball")->SetTag("getFish");
             t.scene().Destroy(*t.Find("Ball"));
         },
         "Box exit Ball (getFish)", ""},
    };
    for (const Case& c : cases) {
        engine::test::Harness t{physics_test::Register};
        ASSERT_TRUE(t.LoadText(kFlight));
        t.Seconds(0.5);  // inside the box by now
        ASSERT_EQ(t.log().Count("Box enter Ball (Player)"), 1) << c.what;
        t.log().Clear();
        c.stop(t);
        t.Frame();
        int exits = 0;
        for (const auto& line : t.log().lines())
            if (line.find(" exit ") != std::string::npos) ++exits;
        EXPECT_EQ(exits, (*c.boxSees ? 1 : 0) + (*c.ballSees ? 1 : 0)) << c.what;
        if (*c.boxSees) {
            EXPECT_EQ(t.log().Count(c.boxSees), 1) << c.what;
        }
        if (*c.ballSees) {
            EXPECT_EQ(t.log().Count(c.ballSees), 1) << c.what;
        }
        t.Seconds(1);
        EXPECT_EQ(t.log().Count("Box stay Ball (Player)"), 0) << c.what;
    }
}

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
    ASSERT_TRUE(h.LoadText(kFlight));
    h.Seconds(0.5);
    h.Get<engine::Collider>("Ball")->SetEnabled(false);
    h.Frame();
    h.log().Clear();
    h.Get<engine::Collider>("Ball")->SetEnabled(true);
    h.Frame();
    EXPECT_EQ(h.log().Count("Box enter Ball (Player)"), 1);
}

TEST_F(TriggerTest, ColliderOfABodyReportsToTheBodysEntityToo) {
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "Box", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "ContactRecorder"}]},
      {"name": "Body", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "ContactRecorder"}],
       "children": [{"name": "Feet", "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}},
                                                    {"type": "ContactRecorder"}]}]},
      {"name": "Rock", "transform": {"position": [10, 0, 0]}, "components": [{"type": "BoxCollider"}, {"type": "ContactRecorder"}]},
      {"name": "Wall", "transform": {"position": [10.5, 0, 0]}, "components": [{"type": "BoxCollider"}, {"type": "ContactRecorder"}]}
    ]})"));
    h.Frame();
    EXPECT_EQ(h.log().Count("Box enter Feet (Untagged)"), 1);
    EXPECT_EQ(h.log().Count("Feet enter Box (Untagged)"), 1);
    EXPECT_EQ(h.log().Count("Body enter Box (Untagged)"), 1);
    // Two solid colliders overlapping make no trigger contact.
    for (const auto& line : h.log().lines()) EXPECT_EQ(line.find("Wall"), std::string::npos) << line;
}

}  // namespace
