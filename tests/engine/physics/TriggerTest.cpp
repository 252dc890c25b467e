// Trigger contacts: a ball flown through a trigger box sends enter once, stay in every step inside and
// exit once, to both entities; contacts also end when a collider stops taking part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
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


// Four colliders on one spot, in this order: solid S1, trigger T1, solid S2, trigger T2. The pairs with a
// trigger, in (i, j) order, are (S1 T1) (S1 T2) (T1 S2) (T1 T2) (S2 T2); each reaches the first side, then
// the second.
constexpr const char* kHeap = R"({"entities": [
  {"name": "S1", "components": [{"type": "SphereCollider"}, {"type": "ContactRecorder"}]},
  {"name": "T1", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "ContactRecorder"}]},
  {"name": "S2", "components": [{"type": "BoxCollider"}, {"type": "ContactRecorder"}]},
  {"name": "T2", "components": [{"type": "SphereCollider", "fields": {"isTrigger": true}}, {"type": "ContactRecorder"}]}
]})";

std::vector<std::string> Both(const char* a, const char* what, const char* b) {
    return {std::string(a) + " " + what + " " + b + " (Untagged)", std::string(b) + " " + what + " " + a + " (Untagged)"};
}

std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> pairs) {
    std::vector<std::string> out;
    for (const auto& p : pairs) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<std::string> FirstLines(engine::test::Harness& h, std::size_t count) {
    const auto& lines = h.log().lines();
    return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size()))};
}

TEST_F(TriggerTest, PairsReportInTheOrderTheirCollidersWokeAndExitsComeLast) {
    ASSERT_TRUE(h.LoadText(kHeap));
    h.Frame();
    EXPECT_EQ(FirstLines(h, 10), Lines({Both("S1", "enter", "T1"), Both("S1", "enter", "T2"), Both("T1", "enter", "S2"),
                                        Both("T1", "enter", "T2"), Both("S2", "enter", "T2")}));
    // S2 leaves: in the next step the three remaining pairs stay, then S2's two contacts end.
    h.log().Clear();
    h.Find("S2")->transform().SetPosition({10, 0, 0});
    h.Frame();
    EXPECT_EQ(FirstLines(h, 10), Lines({Both("S1", "stay", "T1"), Both("S1", "stay", "T2"), Both("T1", "stay", "T2"),
                                        Both("T1", "exit", "S2"), Both("S2", "exit", "T2")}));
    EXPECT_EQ(h.runtime().system<engine::PhysicsSystem>().contactCount(), 3u);
}

TEST(TriggerChanges, WhatTakesPartFollowsEachChangeBetweenSteps) {
    // After a first frame T (a trigger) holds a contact with S, and Q1 (a trigger) one with Q2; A and B, two
    // solids, overlap far away.
    constexpr const char* kScene = R"({"entities": [
      {"name": "T", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
                                   {"type": "ContactRecorder"}]},
      {"name": "P", "components": [{"type": "ContactRecorder"}],
       "children": [{"name": "S", "components": [{"type": "SphereCollider"}, {"type": "ContactRecorder"}]}]},
      {"name": "A", "transform": {"position": [10, 0, 0]}, "components": [{"type": "BoxCollider"}, {"type": "ContactRecorder"}]},
      {"name": "B", "transform": {"position": [10.5, 0, 0]}, "components": [{"type": "BoxCollider"}, {"type": "ContactRecorder"}]},
      {"name": "N", "components": [{"type": "ContactRecorder"}]},
      {"name": "Q", "transform": {"position": [20, 0, 0]}, "children": [
        {"name": "Q1", "components": [{"type": "SphereCollider", "fields": {"isTrigger": true}}, {"type": "ContactRecorder"}]},
        {"name": "Q2", "components": [{"type": "SphereCollider"}, {"type": "ContactRecorder"}]}]}
    ]})";
    struct Case {
        const char* what;
        void (*change)(engine::test::Harness&);
        const char* line;  // seen once in the next frame
    };
    const Case cases[] = {
        {"parent deactivated", [](engine::test::Harness& t) { t.Find("P")->SetActive(false); }, "T exit S (Untagged)"},
        {"collider added", [](engine::test::Harness& t) { t.Find("N")->AddComponent<engine::SphereCollider>(); },
         "T enter N (Untagged)"},
        {"solid made a trigger", [](engine::test::Harness& t) { t.Get<engine::Collider>("A")->isTrigger = true; },
         "B enter A (Untagged)"},
        {"trigger made solid", [](engine::test::Harness& t) { t.Get<engine::Collider>("T")->isTrigger = false; },
         "S exit T (Untagged)"},
        {"body added above", [](engine::test::Harness& t) { t.Find("P")->AddComponent<engine::Rigidbody>().isKinematic = true; },
         "P stay T (Untagged)"},
        // Two colliders of one body make no contact.
        {"body added over a pair", [](engine::test::Harness& t) { t.Find("Q")->AddComponent<engine::Rigidbody>().isKinematic = true; },
         "Q2 exit Q1 (Untagged)"},
    };
    for (const Case& c : cases) {
        engine::test::Harness t{physics_test::Register};
        ASSERT_TRUE(t.LoadText(kScene)) << c.what;
        t.Frame();
        ASSERT_EQ(t.log().Count("T enter S (Untagged)"), 1) << c.what;
        ASSERT_EQ(t.log().Count("Q2 enter Q1 (Untagged)"), 1) << c.what;
        t.log().Clear();
        c.change(t);
        t.runtime().RunFrame(0.02);  // one fixed step
        EXPECT_EQ(t.log().Count(c.line), 1) << c.what;
    }
}

TEST(TriggerChanges, APairAtRestFollowsWhatChangesBetweenTwoSteps) {
    // S reaches 0.3 into T; the two have held their contact for a few steps when one thing changes.
    constexpr const char* kScene = R"({"entities": [
      {"name": "T", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
                                   {"type": "ContactRecorder"}]},
      {"name": "S", "transform": {"position": [1.2, 0, 0]},
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}}, {"type": "ContactRecorder"}]}
    ]})";
    struct Case {
        const char* what;
        void (*change)(engine::test::Harness&);
        std::vector<std::string> lines;  // all that the change and the next step write
    };
    const auto stay = Both("T", "stay", "S");
    const auto exit = Both("T", "exit", "S");
    const Case cases[] = {
        {"nothing", [](engine::test::Harness&) {}, stay},
        {"moved away and back", [](engine::test::Harness& t) {
             t.Find("S")->transform().SetPosition({5, 0, 0});
             t.Find("S")->transform().SetPosition({1.2f, 0, 0});
         },
         stay},
        {"trigger shrunk out of reach", [](engine::test::Harness& t) { t.Get<engine::BoxCollider>("T")->size = {1.2f, 2, 2}; },
         exit},
        {"sphere shrunk out of reach", [](engine::test::Harness& t) { t.Get<engine::SphereCollider>("S")->radius = 0.1f; },
         exit},
        {"sphere pushed out of reach", [](engine::test::Harness& t) { t.Find("S")->transform().SetPosition({1.6f, 0, 0}); },
         exit},
        {"disabled and enabled again", [](engine::test::Harness& t) {
             t.Get<engine::Collider>("S")->SetEnabled(false);
             t.Get<engine::Collider>("S")->SetEnabled(true);
         },
         Lines({exit, Both("T", "enter", "S")})},
        {"deactivated and activated again", [](engine::test::Harness& t) {
             t.Find("T")->SetActive(false);
             t.Find("T")->SetActive(true);
         },
         Lines({std::vector<std::string>{"S exit T (Untagged)"}, Both("T", "enter", "S")})},
    };
    for (const Case& c : cases) {
        engine::test::Harness t{physics_test::Register};
        ASSERT_TRUE(t.LoadText(kScene)) << c.what;
        t.Frame(3);
        ASSERT_EQ(t.log().Count("T enter S (Untagged)"), 1) << c.what;
        ASSERT_GT(t.log().Count("T stay S (Untagged)"), 1) << c.what;
        t.log().Clear();
        c.change(t);
        t.runtime().RunFrame(0.02);  // one fixed step
        EXPECT_EQ(t.log().lines(), c.lines) << c.what;
    }
}

// On its first trigger enter, disables the collider of `victim` or destroys that entity.
class Spoiler : public engine::Component {
public:
    std::string victim;
    bool destroy = false;
    bool done = false;
    void OnTriggerEnter(engine::Collider&) override {
        if (done) return;
        done = true;
        engine::Entity* e = entity().scene().Find(victim);
        if (destroy) entity().scene().Destroy(*e);
        else e->GetComponent<engine::Collider>()->SetEnabled(false);
    }
};

TEST(TriggerCallbacks, ACallbackThatEndsALaterContactStopsItsEvents) {
    // T meets A, then B. T's first enter (from A) spoils B before B's own enter is delivered.
    struct Case {
        const char* what;
        bool destroy;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Disabling ends B's contact at once: both sides hear the exit, no one hears B's enter.
        {"collider disabled", false,
         {"T enter A (Untagged)", "T exit B (Untagged)", "B exit T (Untagged)", "A enter T (Untagged)"}},
        // A destroy waits for the frame's end: T still hears B's enter, B (being destroyed) hears nothing,
        // and T hears the exit when B goes.
        {"entity destroyed", true, {"T enter A (Untagged)", "A enter T (Untagged)", "T enter B (Untagged)"}},
    };
    for (const Case& c : cases) {
        engine::test::Harness t{[](engine::TypeRegistry& r) {
            physics_test::Register(r);
            r.Add<Spoiler>("Spoiler").Field("victim", &Spoiler::victim).Field("destroy", &Spoiler::destroy);
        }};
        std::string scene = std::string(R"({"entities": [
          {"name": "T", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "ContactRecorder"},
                                       {"type": "Spoiler", "fields": {"victim": "B", "destroy": )") +
                            (c.destroy ? "true" : "false") + R"(}}]},
          {"name": "A", "components": [{"type": "SphereCollider"}, {"type": "ContactRecorder"}]},
          {"name": "B", "components": [{"type": "SphereCollider"}, {"type": "ContactRecorder"}]}
        ]})";
        ASSERT_TRUE(t.LoadText(scene)) << c.what;
        t.Frame();
        EXPECT_EQ(FirstLines(t, c.expected.size()), c.expected) << c.what;
        EXPECT_EQ(t.log().Count("T exit B (Untagged)"), 1) << c.what;
        EXPECT_EQ(t.log().Count("B exit T (Untagged)"), c.destroy ? 0 : 1) << c.what;
        t.log().Clear();
        t.Frame(3);
        for (const auto& line : t.log().lines()) EXPECT_EQ(line.find('B'), std::string::npos) << c.what << ": " << line;
        EXPECT_EQ(t.log().Count("T stay A (Untagged)"), t.log().Count("A stay T (Untagged)")) << c.what;
        EXPECT_GT(t.log().Count("T stay A (Untagged)"), 0) << c.what;
        EXPECT_EQ(t.runtime().system<engine::PhysicsSystem>().contactCount(), 1u) << c.what;
    }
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
