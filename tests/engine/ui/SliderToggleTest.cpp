// Sliders: clamping, whole numbers, when value-changed runs and the rules for scene-bound and run-time
// listeners, the fill following the value, pointer presses and drags. Toggles: flipping and notifying.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/engine/ui/UiProbe.hpp"

namespace engine::test {
namespace {

// A 1000 px slider across the middle of the screen (x 40 to 1040) whose scene value is out of range.
constexpr const char* kScene = R"({"entities": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [1000, 50]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 5, "fillRect": "@UI/Volume/Fill",
        "onValueChanged": [{"target": "@Probe", "call": "UiProbe.Number"}, {"target": "@Probe", "call": "UiProbe.Plain"}]}}],
     "children": [
      {"name": "Fill", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                      {"type": "Image", "fields": {"raycastTarget": false}}]}]},
    {"name": "Switch", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, -400], "sizeDelta": [200, 100]}},
      {"type": "Image"},
      {"type": "Toggle", "fields": {"isOn": false, "graphic": "@UI/Switch/Check",
        "onValueChanged": [{"target": "@Probe", "call": "UiProbe.Flag"}, {"target": "@Probe", "call": "UiProbe.Plain"}]}}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
  {"name": "Probe", "components": [{"type": "UiProbe"}]}
]})";

// Every test here, the toggle's included, starts after one frame, with the slider at 1 (the
// scene's 5 clamped to the maximum) and an empty log. Tests that change the value first therefore
// start from full, not from zero.
struct SliderFixture : ::testing::Test {
    Harness h{UiProbe::Register};
    Slider* slider = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(kScene));
        h.Frame();
        slider = h.Get<Slider>("UI/Volume");
    }
};

// Had the clamp from 5 to 1 notified, the two bound calls would have left "number 1" and "plain"
// in the log.
TEST_F(SliderFixture, SceneValueIsClampedSilentlyWhenTheSliderWakes) {
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(SliderFixture, SetValueClampsAndNotifiesOnlyOnAChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float start, set, expected;
        bool notifies;
    };
    // The comparison comes after clamping: 0.5 set to 2 becomes 1 and notifies, while 1 set to 100
    // is again 1 and stays quiet. A NaN leaves the old value in place, since it can't be clamped
    // to a meaningful number.
    const Case cases[] = {
        {0.5f, 2.0f, 1.0f, true},     {0.5f, -3.0f, 0.0f, true}, {0.2f, 0.7f, 0.7f, true},
        {1.0f, 100.0f, 1.0f, false},  // the first-run default of a volume setting: full, no change
        {0.25f, 0.25f, 0.25f, false}, {0.0f, nan, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.set);
        // Puts the start value in place without an event, so any number line counted below comes
        // from SetValue.
        slider->SetValueWithoutNotify(c.start);
        h.log().Clear();
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected);
        EXPECT_EQ(h.log().Count("number " + FormatGeneral(c.expected)), c.notifies ? 1 : 0);
    }
    // The range has to be widened first: with the maximum still at 1, 3.6 would clamp to 1 and the
    // rounding to 4 would not be seen.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_EQ(slider->value(), 4.0f);
}

TEST_F(SliderFixture, BoundCallsRunBeforeRunTimeListenersAndRemovingAllKeepsTheBoundOnes) {
    slider->onValueChanged.AddListener([](const Arg& a) { Log("listener " + FormatGeneral(a.f)); });
    slider->SetValue(0.3f);
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"number 0.3", "plain", "listener 0.3"}));

    h.log().Clear();
    // Drops the lambda added in code; the two calls bound in the scene stay and still run in scene
    // order.
    slider->onValueChanged.RemoveAllListeners();
    slider->SetValue(0.6f);
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"number 0.6", "plain"}));
}

TEST_F(SliderFixture, NarrowingTheRangeReclampsAndNotifies) {
    // The value is 1 at this point, outside the new range of 0 to 0.5, so it is pulled down to 0.5
    // and reported like any other change.
    slider->SetMaxValue(0.5f);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"number 0.5", "plain"}));
}

TEST_F(SliderFixture, TheFillSpansUpToTheValue) {
    slider->SetValue(0.25f);
    // No frame runs between setting the value and reading the rectangle, so the fill must already
    // be in place when SetValue returns. A quarter of the 1000 px slider is 250 px, measured from
    // its left edge at x 40.
    Rect fill = h.Get<RectTransform>("UI/Volume/Fill")->ScreenRect();
    EXPECT_NEAR(fill.x, 40, 1e-3);
    EXPECT_NEAR(fill.width, 250, 1e-3);
}

TEST_F(SliderFixture, APressSetsTheValueWhereItLandsAndADragFollowsUntilRelease) {
    // The slider starts at x 40 and is 1000 px wide, so a tap at 790 gives (790 - 40) / 1000 =
    // 0.75.
    h.Input(fmt::format("{} tap-screen 790 960", h.now() + 0.05));
    h.Frame(3);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5);

    Input& in = h.runtime().input();
    // The press alone sets the value, before any move: (140 - 40) / 1000 = 0.1.
    in.PointerDown({140, 960});
    h.Frame();
    EXPECT_NEAR(slider->value(), 0.1f, 1e-5);
    in.PointerMove({2000, 700});  // off the slider and beyond its end: held, so still dragging
    h.Frame();
    EXPECT_EQ(slider->value(), 1.0f);
    in.PointerUp();
    h.Frame();
    // With the pointer still held, x 540 would give 0.5; staying at 1 shows that the release ended
    // the drag.
    in.PointerMove({540, 960});
    h.Frame();
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderFixture, ToggleFlipsOnPressAndSubmitAndShowsItsGraphicWhileOn) {
    auto* toggle = h.Get<Toggle>("UI/Switch");
    auto* check = h.Get<Image>("UI/Switch/Check");
    // The scene leaves the Check image enabled by default, so it is the toggle, being off, that
    // has disabled it.
    EXPECT_FALSE(check->enabled());
    h.Input(fmt::format("{} tap UI/Switch", h.now() + 0.05));
    h.Frame(3);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    h.Input(fmt::format("{} press Submit", h.now() + 0.05));  // the press left it focused
    h.Frame(3);
    // The tap turned the toggle on and Submit turned it off again, so this call finds it off
    // already. Each of the two flips logs two lines, one per bound call, which makes four.
    toggle->SetIsOn(false);  // no change: no notification
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"flag on", "plain", "flag off", "plain"}));

    h.log().Clear();
    toggle->interactable = false;
    h.Input(fmt::format("{} tap UI/Switch", h.now() + 0.05));
    h.Frame(3);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(h.log().lines().empty());
}

}  // namespace
}  // namespace engine::test
