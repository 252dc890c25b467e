// The on-screen controls: the floating stick steers the axes from where the finger went down, the buttons
// press Space, "Submit" and "Start" for exactly one frame, the action button follows its prompt, and a
// second finger neither moves the stick nor counts as the primary pointer.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TouchControls.hpp"
#include "tests/engine/ui/UiProbe.hpp"

namespace engine::test {
namespace {

// Reads, every frame, what a game component would: the axes, Space, "Submit", "Start" and the pointer.
class InputReader : public Component {
public:
    void Update() override {
        const Input& in = runtime().input();
        float h = in.GetAxisRaw("Horizontal"), v = in.GetAxisRaw("Vertical");
        if (h != 0 || v != 0) Log(fmt::format("axes {:.2f} {:.2f}", h, v));
        if (in.GetKeyDown(Key::Space)) Log("Space");
        if (in.GetButtonDown("Submit")) Log("Submit");
        if (in.GetButtonDown("Start")) Log("Start");
        if (in.PointerWentDown()) Log("pointer down");
    }
    static void Register(TypeRegistry& r) { r.Add<InputReader>("InputReader"); }
};

void Types(TypeRegistry& r) {
    UiProbe::Register(r);
    InputReader::Register(r);
}

std::string ButtonAt(const std::string& name, int x, int y, bool active = true) {
    return fmt::format(R"({{"name": "{}", "active": {}, "components": [
        {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [{}, {}],
                                             "sizeDelta": [200, 200]}}}}, {{"type": "Image"}}],
        "children": [{{"name": "Label", "components": [{{"type": "RectTransform"}}, {{"type": "Text", "fields": {{"raycastTarget": false}}}}]}}]}})",
                       name, active ? "true" : "false", x, y);
}

// The controls on a low canvas: the stick resting at (200, 300), jump at (900, 300), the action button
// (hidden) at (900, 600), the menu at (900, 1700). Above them a canvas with a prompt (faded out) and a
// blocker panel over the top left quarter, off until a test switches it on.
std::string Scene() {
    return R"({"entities": [
      {"name": "Reader", "components": [{"type": "InputReader"}]},
      {"name": "Controls", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 0}},
        {"type": "TouchControls", "fields": {"stick": "@Controls/Stick", "stickKnob": "@Controls/Stick/Knob",
          "stickRadius": 100, "deadZone": 0.1, "stickRest": [200, 300], "restAlpha": 0.4,
          "jumpButton": "@Controls/Jump", "actionButton": "@Controls/Action", "actionLabel": "@Controls/Action/Label",
          "actionPrompts": ["@Top/Prompt"], "actionWords": ["しらべる"], "menuButton": "@Controls/Menu"}}],
       "children": [
        {"name": "Stick", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
            "sizeDelta": [200, 200]}}, {"type": "Image", "fields": {"raycastTarget": false}}, {"type": "CanvasGroup"}],
         "children": [{"name": "Knob", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"raycastTarget": false}}]}]},
        )" + ButtonAt("Jump", 900, 300) + "," + ButtonAt("Action", 900, 600, false) + "," + ButtonAt("Menu", 900, 1700) + R"(]},
      {"name": "Top", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 1}}], "children": [
        {"name": "Prompt", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "fields": {"alpha": 0}}]},
        {"name": "Blocker", "active": false, "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0.5],
            "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}}, {"type": "Image"}]}]}
    ]})";
}

struct TouchControlsFixture : ::testing::Test {
    Harness h{Types};
    TouchControls* controls = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(Scene()));
        controls = h.Get<TouchControls>("Controls");
        h.Frame();
        h.log().Clear();
    }
    // Feeds input lines at the next frame and runs `frames` frames; returns the log of those frames.
    std::vector<std::string> Run(const std::vector<std::string>& lines, int frames = 1) {
        h.log().Clear();
        for (const auto& l : lines) h.Input(fmt::format("{:.4f} {}", h.now() + 0.01, l));
        h.Frame(frames);
        return h.log().lines();
    }
    Vector3 Local(const char* path) { return h.Find(path)->transform().localPosition(); }
    using Lines = std::vector<std::string>;
};

TEST_F(TouchControlsFixture, TheStickSteersByTheDragFromWhereTheFingerWentDown) {
    struct Case {
        float dx, dy;
        const char* axes;  // what a component reads in the frame after the move
    } cases[] = {
        {5, 5, nullptr},               // inside the dead zone
        {50, 0, "axes 0.50 0.00"},     // half the radius, half strength
        {0, -100, "axes 0.00 -1.00"},  // the full radius
        {300, 400, "axes 0.60 0.80"},  // beyond it: the direction at full strength
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.dx, c.dy));
        Run({"touch-down 500 800"});
        Lines moved = Run({fmt::format("touch-move {} {}", 500 + c.dx, 800 + c.dy)});
        if (c.axes) EXPECT_EQ(moved, Lines{c.axes});
        else EXPECT_EQ(moved, Lines{});
        EXPECT_TRUE(controls->stickHeld());
        Run({"touch-up"});
        EXPECT_FALSE(controls->stickHeld());
        EXPECT_EQ(Run({}), Lines{}) << "the stick lets go with the finger";
    }
}

TEST_F(TouchControlsFixture, TheStickIsDrawnWhereTheFingerWentDownWithTheKnobCappedAtTheRadius) {
    Run({"touch-down 500 800"});
    Run({"touch-move 500 1100"});
    EXPECT_FLOAT_EQ(Local("Controls/Stick").x, 500 - 540);  // the canvas's own space, from its centre
    EXPECT_FLOAT_EQ(Local("Controls/Stick").y, 800 - 960);
    EXPECT_FLOAT_EQ(Local("Controls/Stick/Knob").y, 100);
    EXPECT_FLOAT_EQ(h.Get<CanvasGroup>("Controls/Stick")->alpha, 1);
    Run({"touch-up"});
    EXPECT_FLOAT_EQ(Local("Controls/Stick").x, 200 - 540) << "back at its resting place, as a hint";
    EXPECT_FLOAT_EQ(Local("Controls/Stick/Knob").y, 0);
    EXPECT_FLOAT_EQ(h.Get<CanvasGroup>("Controls/Stick")->alpha, 0.4f);
}

TEST_F(TouchControlsFixture, TheIdleStickKeepsToItsRestingPlaceWhateverChangesAroundIt) {
    struct Case {
        const char* what;
        void (*change)(Harness&, TouchControls&);
        Vector2 local;  // where the idle stick then stands in the canvas's own space
    } cases[] = {
        {"nothing", [](Harness&, TouchControls&) {}, {200 - 540, 300 - 960}},
        {"the screen turned", [](Harness& t, TouchControls&) { t.runtime().app().SetOrientation(ScreenOrientation::LandscapeLeft); },
         {200 - 960, 300 - 540}},
        {"moved by other code", [](Harness& t, TouchControls&) { t.Find("Controls/Stick")->transform().SetLocalPosition({7, 8, 0}); },
         {200 - 540, 300 - 960}},
        {"a new resting place", [](Harness&, TouchControls& c) { c.stickRest = {400, 500}; }, {400 - 540, 500 - 960}},
    };
    for (const Case& c : cases) {
        Harness t{Types};
        ASSERT_TRUE(t.LoadText(Scene())) << c.what;
        t.Frame(3);
        c.change(t, *t.Get<TouchControls>("Controls"));
        t.Frame();
        Vector3 local = t.Find("Controls/Stick")->transform().localPosition();
        EXPECT_FLOAT_EQ(local.x, c.local.x) << c.what;
        EXPECT_FLOAT_EQ(local.y, c.local.y) << c.what;
    }
}

TEST_F(TouchControlsFixture, ButtonsPressTheirInputForExactlyOneFrame) {
    // The touch is the primary pointer as on any UI, and the button's input goes down with it.
    EXPECT_EQ(Run({"touch-down 900 300"}, 3), Lines({"Space", "pointer down"})) << "held, it presses nothing more";
    EXPECT_FLOAT_EQ(h.Find("Controls/Jump")->transform().localScale().x, 0.9f);
    Run({"touch-up"});
    EXPECT_FLOAT_EQ(h.Find("Controls/Jump")->transform().localScale().x, 1);
    EXPECT_EQ(Run({"tap-screen 900 1700"}, 2), Lines({"Start", "pointer down"}));
    EXPECT_FALSE(controls->stickHeld()) << "a touch on a button is no stick";
    // A tap shorter than a frame still presses.
    h.log().Clear();
    h.runtime().input().PointerDown({900, 300}, 0);
    h.runtime().input().PointerUp(0);
    h.Frame(2);
    EXPECT_EQ(h.log().lines(), Lines({"Space", "pointer down"}));
}

TEST_F(TouchControlsFixture, TheActionButtonShowsWithItsPromptAndPressesSubmit) {
    EXPECT_EQ(Run({"tap-screen 900 600"}, 2), Lines{"pointer down"}) << "hidden, it is not there to press";
    h.Get<CanvasGroup>("Top/Prompt")->SetAlpha(1);
    h.Frame();
    ASSERT_TRUE(h.Find("Controls/Action")->activeSelf());
    EXPECT_EQ(h.Get<Text>("Controls/Action/Label")->GetText(), "しらべる");
    EXPECT_EQ(Run({"tap-screen 900 600"}, 2), Lines({"Submit", "pointer down"}));
    h.Get<CanvasGroup>("Top/Prompt")->SetAlpha(0);
    h.Frame();
    EXPECT_FALSE(h.Find("Controls/Action")->activeSelf());
}

TEST_F(TouchControlsFixture, UiAboveTheControlsTakesTheTouch) {
    h.Find("Top/Blocker")->SetActive(true);
    Run({"touch-down 200 1200"});
    EXPECT_EQ(Run({"touch-move 300 1200"}), Lines{});
    EXPECT_FALSE(controls->stickHeld()) << "a touch on other UI does not take the stick";
    Run({"touch-up"});
    h.Find("Top/Blocker")->SetActive(false);
}

TEST_F(TouchControlsFixture, ASecondFingerNeitherMovesTheStickNorCountsAsThePointer) {
    Run({"touch-down 500 800"});
    Run({"touch-move 550 800"});
    EXPECT_EQ(Run({"touch-down 300 1400 1", "touch-move 300 1000 1"}), Lines{"axes 0.50 0.00"})
        << "no pointer press, and the stick keeps its own finger";
    EXPECT_EQ(Run({"touch-up 1"}), Lines{"axes 0.50 0.00"});
    EXPECT_EQ(Run({"touch-down 900 300 1"}), Lines({"axes 0.50 0.00", "Space"})) << "walking and jumping at once";
    Run({"touch-up 1"});
    // The stick's finger lifts while another is down: the other does not take the stick over.
    Run({"touch-down 700 1400 2"});
    Run({"touch-up"});
    EXPECT_EQ(Run({"touch-move 800 1400 2"}), Lines{});
    EXPECT_FALSE(controls->stickHeld());
}

TEST_F(TouchControlsFixture, LosingFocusReleasesTheStick) {
    Run({"touch-down 500 800"});
    Run({"touch-move 500 900"});
    ASSERT_TRUE(controls->stickHeld());
    EXPECT_EQ(Run({"focus-lost"}), Lines{});
    EXPECT_FALSE(controls->stickHeld());
}

}  // namespace
}  // namespace engine::test
