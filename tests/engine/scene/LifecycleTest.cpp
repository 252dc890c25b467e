// The lifecycle contract: one table of scene shapes against the callback sequence each must produce.
#include <gtest/gtest.h>

#include "tests/engine/scene/Recorder.hpp"
#include "tests/support/Harness.hpp"

using scenetest::Recorder;
using scenetest::Trace;

namespace {

// Runs small scenes of Recorder components and compares the calls they leave in Trace() with the
// exact sequence expected. Entity() writes the scene JSON, and MakeHarness registers Recorder so
// that a scene can name it as a component type. Trace() is shared by all harnesses, so tests that
// read it clear it before loading and again before the step they want to see alone. Frames are
// 1/30 s long, the first one is at time 0, and fixed steps of 0.02 s are fed from the accumulated
// frame time. Tests that only count calls use small local components instead.
engine::test::Harness MakeHarness() { return engine::test::Harness(&Recorder::Register); }

// Writes one entity with a single Recorder. extra holds further fields as raw JSON without a
// leading comma, and children holds whole entities separated by commas. Nothing is escaped, so
// names and labels must not contain quotes or backslashes. Entity("A", "a") gives {"name": "A",
// "active": true, "components": [{"type": "Recorder", "fields": {"label": "a"}}]}.
std::string Entity(const std::string& name, const std::string& label, const std::string& extra = "",
                   const std::string& children = "", bool active = true) {
    std::string fields = R"("label": ")" + label + "\"" + (extra.empty() ? "" : ", " + extra);
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "Recorder", "fields": {)" + fields + "}}]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// Both lists are compared whole, so a call that is not listed fails the shape just as a missing
// one does.
struct Shape {
    const char* what;
    // Entities separated by commas, without the enclosing brackets, which the loop adds.
    std::string entities;
    std::vector<std::string> afterLoad;
    std::vector<std::string> afterFirstFrame;  // the calls of frame 0 alone
};

}  // namespace

// The last three shapes turn on when B is reached. Activating B from a's Awake nests b's calls
// before a.OnEnable, yet the Starts keep scene order. Deactivating B before its turn leaves no
// trace of it at all, while doing so after it woke gives b.OnDisable inside a's Awake.
TEST(Lifecycle, SceneShapesProduceTheContractedCallbacks) {
    const std::vector<Shape> shapes = {
        {"every Awake of a loaded scene before any Start",
         Entity("A", "a") + "," + Entity("B", "b"),
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"},
         {"a.Start", "b.Start"}},
        {"parents wake before children, depth first",
         Entity("P", "p", "", Entity("C", "c")) + "," + Entity("Q", "q"),
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "q.Awake", "q.OnEnable"},
         {"p.Start", "c.Start", "q.Start"}},
        {"an inactive entity is created but not woken",
         Entity("A", "a") + "," + Entity("B", "b", "", "", false),
         {"a.Awake", "a.OnEnable"},
         {"a.Start"}},
        {"a child of an inactive parent is not woken",
         Entity("P", "p", "", Entity("C", "c"), false),
         {},
         {}},
        {"Awake that activates a later inactive entity wakes it inside the call",
         Entity("A", "a", R"("activateOnAwake": "@B")") + "," + Entity("B", "b", "", "", false),
         {"a.Awake", "b.Awake", "b.OnEnable", "a.OnEnable"},
         {"a.Start", "b.Start"}},
        {"Awake that deactivates a later entity keeps it asleep",
         Entity("A", "a", R"("deactivateOnAwake": "@B")") + "," + Entity("B", "b"),
         {"a.Awake", "a.OnEnable"},
         {"a.Start"}},
        {"Awake that deactivates an earlier, woken entity disables it",
         Entity("B", "b") + "," + Entity("A", "a", R"("deactivateOnAwake": "@B")"),
         {"b.Awake", "b.OnEnable", "a.Awake", "b.OnDisable", "a.OnEnable"},
         {"a.Start"}},
    };
    for (const auto& shape : shapes) {
        // Adds the shape's description to any failure below, since all shapes share the same
        // lines.
        SCOPED_TRACE(shape.what);
        Trace().clear();
        // Each shape gets a new harness, so its first frame really is frame 0.
        auto h = MakeHarness();
        ASSERT_TRUE(h.LoadText(R"({"entities": [)" + shape.entities + "]}"));
        EXPECT_EQ(Trace(), shape.afterLoad);
        Trace().clear();
        h.Frame();
        EXPECT_EQ(Trace(), shape.afterFirstFrame);
    }
}

TEST(Lifecycle, SetActiveFiresEnableAndDisableInsideTheCallAndStartsNextFrame) {
    Trace().clear();
    auto h = MakeHarness();
    // C is active in itself and sleeps only because P is inactive, so activating P alone must wake
    // both.
    ASSERT_TRUE(h.LoadText(R"({"entities": [)" + Entity("P", "p", "", Entity("C", "c"), false) + "]}"));
    h.Frame();
    engine::Entity* p = h.Find("P");
    ASSERT_NE(p, nullptr);
    Trace().clear();
    // The trace is read before any frame runs, which proves that the calls happen inside
    // SetActive.
    p->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(h.Find("P/C")->activeInHierarchy());
    Trace().clear();
    h.Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"p.Start", "c.Start"}));
    Trace().clear();
    // Disabling also goes from parent to child.
    p->SetActive(false);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // Deactivating the parent leaves the child's own flag alone and changes only its state in the
    // hierarchy. That is how C comes back with P below.
    EXPECT_TRUE(h.Find("P/C")->activeSelf());
    EXPECT_FALSE(h.Find("P/C")->activeInHierarchy());
    Trace().clear();
    p->SetActive(true);  // woken already: enable only, and no second Start
    h.Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST(Lifecycle, FrameOrderIsFixedUpdateThenUpdateThenLateUpdate) {
    Trace().clear();
    auto h = MakeHarness();
    ASSERT_TRUE(h.LoadText(R"({"entities": [)" + Entity("A", "a", R"("recordFrames": true)") + "]}"));
    Trace().clear();
    // The remainder carries over: 0.0333 s pays for one step and leaves 0.0133, and the next frame
    // raises that to 0.0467, enough for two. Start comes before even the first fixed step.
    h.Frame(2);
    // Frame 0 (1/30 s of accumulated time) runs one fixed step; frame 1 runs two (0.0667 s in all).
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                                 "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, FiftyFixedStepsInOneSecondAtThirtyFrames) {
    struct Counter : engine::Component {
        int fixed = 0, frames = 0;
        void FixedUpdate() override { ++fixed; }
        void Update() override { ++frames; }
    };
    // No registration is needed, because Counter is added in code and never named in a scene.
    engine::test::Harness h;
    Counter& c = h.scene().CreateEntity("A").AddComponent<Counter>();
    h.Frame(30);
    EXPECT_EQ(c.frames, 30);
    // 30 frames of 1/30 s feed the accumulator one second in all: 50 steps of 0.02 s.
    EXPECT_EQ(c.fixed, 50);
    // The clock shows the time of the last frame run. With the first at 0, the thirtieth is at
    // 29/30 s, although a whole second has been fed to the fixed steps.
    EXPECT_NEAR(h.now(), 29.0 / 30.0, 1e-9);
}

TEST(Lifecycle, AppEventsReachActiveComponentsAtTheNextFrameInOrder) {
    Trace().clear();
    auto h = MakeHarness();
    // B is inactive and must stay out of the trace, which below holds a's calls only.
    ASSERT_TRUE(h.LoadText(R"({"entities": [)" + Entity("A", "a") + "," + Entity("B", "b", "", "", false) + "]}"));
    h.Frame();
    Trace().clear();
    // Each line is a time and an event. Two events share the time 0.1 and two share 0.2, so the
    // order of the lines must decide between them.
    h.Input("0.1 focus-lost\n0.1 pause\n0.2 resume\n0.2 focus-gained\n0.3 quit");
    h.RunUntil(0.3);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Focus(false)", "a.Pause(true)", "a.Pause(false)",
                                                 "a.Focus(true)", "a.Quit"}));
    EXPECT_TRUE(h.runtime().app().quitDelivered());
}

TEST(Lifecycle, ComponentsAddedAtRunTimeWakeAtOnceAndStartNextFrame) {
    Trace().clear();
    engine::test::Harness h(&Recorder::Register);
    auto& e = h.scene().CreateEntity("A");
    // Awake and OnEnable run before AddComponent returns, so nothing set through the returned
    // reference can reach them. Start waits for the next frame and does see it.
    auto& r = e.AddComponent<Recorder>();
    r.label = "late";  // set after Awake: the first two calls carry the default label
    EXPECT_EQ(Trace(), (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    Trace().clear();
    h.Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"late.Start"}));
}

TEST(Lifecycle, ComponentsThatStartLateOrPauseKeepTheirSceneOrderInEveryStep) {
    // A is disabled before it ever starts, B is hidden at load, C starts at once and is later switched
    // off and on: they start in the order C, B, A, yet each step must run them in scene order.
    Trace().clear();
    auto h = MakeHarness();
    std::string frames = R"("recordFrames": true)";
    ASSERT_TRUE(h.LoadText(R"({"entities": [)" + Entity("A", "a", frames) + "," + Entity("B", "b", frames, "", false) +
                           "," + Entity("C", "c", frames) + "]}"));
    Recorder* a = h.scene().FindPath("A")->GetComponent<Recorder>();
    engine::Entity* b = h.scene().FindPath("B");
    engine::Entity* c = h.scene().FindPath("C");
    // This comes before frame 0, so A is already awake but has not had its Start. Only C starts in
    // the two frames that follow.
    a->SetEnabled(false);
    h.Frame(2);
    Trace().clear();
    // B wakes and is enabled inside this call but starts in the next frame, which C sits out.
    b->SetActive(true);
    c->SetActive(false);
    h.Frame();
    // C is enabled before A on purpose: the enable calls follow the order of these two lines,
    // while the steps of the next frame must still run A, B, C.
    c->SetActive(true);
    a->SetEnabled(true);
    h.Frame();
    // Keeps only the calls whose order is tested and drops others such as b.Awake. "Update" also
    // matches FixedUpdate and LateUpdate.
    std::vector<std::string> calls;
    for (const std::string& call : Trace())
        if (call.find("Update") != std::string::npos || call.find("Start") != std::string::npos ||
            call.find("Enable") != std::string::npos || call.find("Disable") != std::string::npos)
            calls.push_back(call);
    // Frame 2 (0.1 s) runs two fixed steps, frame 3 (0.133 s) one.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "b.OnEnable", "c.OnDisable",
                         "b.Start", "b.FixedUpdate", "b.FixedUpdate", "b.Update", "b.LateUpdate",
                         "c.OnEnable", "a.OnEnable",
                         "a.Start", "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate",
                         "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}

TEST(Lifecycle, AComponentDestroyedDuringAStepIsNotCalledAgain) {
    struct Killer : engine::Component {
        engine::EntityRef victim;
        void Update() override {
            // The reference is asked again in each Update and gives null when it is unset or its
            // entity is gone, so Destroy is not called on a dead entity.
            if (auto* v = victim.get()) v->scene().Destroy(*v);
        }
    };
    struct Counter : engine::Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    engine::test::Harness h;
    auto& killer = h.scene().CreateEntity("K").AddComponent<Killer>();
    auto& victim = h.scene().CreateEntity("V");
    auto& counter = victim.AddComponent<Counter>();
    auto& survivor = h.scene().CreateEntity("S").AddComponent<Counter>();
    // The killer has no victim yet, so this frame gives each counter one normal Update.
    h.Frame();
    EXPECT_EQ(counter.updates, 1);  // destroyed at the end of the frame, so this frame's Update still ran
    killer.victim = engine::EntityRef(&victim);
    // V is destroyed during these frames, after which the references victim and counter must not
    // be used. The checks below therefore read only the survivor and the scene.
    h.Frame(3);
    // One frame before and three after make 4. S comes after V in the scene, so removing V must
    // not make a step skip its neighbour.
    EXPECT_EQ(survivor.updates, 4);
    EXPECT_EQ(h.scene().Find("V"), nullptr);
}
