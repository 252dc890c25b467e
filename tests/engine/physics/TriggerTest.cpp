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

namespace {

// Every pairing of shapes: which placements make a contact. Each scene holds a trigger "T" and a solid
// "S"; one frame tells.
TEST(TriggerShapes, OverlapOfEachPairOfShapes) {
    struct Case {
        const char* what;
        const char* trigger;  // components of T, at the origin
        const char* solid;    // S, with its transform
        bool contact;
    };
    const Case cases[] = {
        {"boxes apart on one axis", R"({"type": "BoxCollider", "fields": {"isTrigger": true}})",
         R"("transform": {"position": [1.01, 0, 0]}, "components": [{"type": "BoxCollider"}])", false},
        {"boxes overlapping", R"({"type": "BoxCollider", "fields": {"isTrigger": true}})",
         R"("transform": {"position": [0.99, 0.5, 0]}, "components": [{"type": "BoxCollider"}])", true},
        // Turned 45 degrees, the corner reaches 0.707 from the centre: bounds overlap, the boxes do not.
        {"turned box beside a corner", R"({"type": "BoxCollider", "fields": {"isTrigger": true}})",
         R"("transform": {"position": [1.15, 1.15, 0], "rotation": [0, 0, 45]}, "components": [{"type": "BoxCollider"}])",
         false},
        {"turned box reaching in", R"({"type": "BoxCollider", "fields": {"isTrigger": true}})",
         R"("transform": {"position": [1.1, 0, 0], "rotation": [0, 0, 45]}, "components": [{"type": "BoxCollider"}])", true},
        {"spheres touching only", R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}})",
         R"("transform": {"position": [2, 0, 0]}, "components": [{"type": "SphereCollider", "fields": {"radius": 1}}])",
         false},
        {"spheres overlapping", R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}})",
         R"("transform": {"position": [1.9, 0, 0]}, "components": [{"type": "SphereCollider", "fields": {"radius": 1}}])",
         true},
        {"capsule end in a sphere", R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}})",
         R"("transform": {"position": [0, 1.35, 0]}, "components": [{"type": "CapsuleCollider"}])", true},
        {"capsule side beside a sphere", R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}})",
         R"("transform": {"position": [1.05, 0, 0]}, "components": [{"type": "CapsuleCollider"}])", false},
        {"crossed capsules", R"({"type": "CapsuleCollider", "fields": {"isTrigger": true, "direction": 0, "height": 4}})",
         R"("transform": {"position": [0, 0, 0.9]}, "components": [{"type": "CapsuleCollider", "fields": {"direction": 2, "height": 1}}])",
         true},
        {"capsule wholly inside a box", R"({"type": "BoxCollider", "fields": {"isTrigger": true, "size": [10, 10, 10]}})",
         R"("components": [{"type": "CapsuleCollider"}])", true},
        {"capsule lying just above a box", R"({"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 1, 4]}})",
         R"("transform": {"position": [0, 1.01, 0]}, "components": [{"type": "CapsuleCollider", "fields": {"direction": 0}}])",
         false},
        // A long box turned 45 degrees about x shows an edge 0.707 above its centre.
        {"turned box's edge under a lying capsule", R"({"type": "CapsuleCollider", "fields": {"isTrigger": true, "direction": 0}})",
         R"("transform": {"position": [0, -1.1, 0], "rotation": [45, 0, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [4, 1, 1]}}])",
         true},
        {"turned box's edge just below a lying capsule", R"({"type": "CapsuleCollider", "fields": {"isTrigger": true, "direction": 0}})",
         R"("transform": {"position": [0, -1.25, 0], "rotation": [45, 0, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [4, 1, 1]}}])",
         false},
        {"trigger and trigger", R"({"type": "SphereCollider", "fields": {"isTrigger": true}})",
         R"("components": [{"type": "SphereCollider", "fields": {"isTrigger": true}}])", true},
    };
    for (const Case& c : cases) {
        engine::test::Harness h{physics_test::Register};
        std::string scene = std::string(R"({"entities": [{"name": "T", "components": [)") + c.trigger +
                            R"(, {"type": "ContactRecorder"}]}, {"name": "S", )" + c.solid + "}]}";
        ASSERT_TRUE(h.LoadText(scene)) << c.what;
        h.Frame(2);
        EXPECT_EQ(h.log().Count("T enter S (Untagged)"), c.contact ? 1 : 0) << c.what;
    }
}

}  // namespace
