// The master-volume slider: the listener volume it starts with, the arrow keys that move it, the range
// it is held to every frame whatever the slider allows, and what switching it off lets go.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Slider.hpp"
#include "game/GameTypes.hpp"
#include "game/audio/SoundSlider.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::test::Harness;

// A slider wider than 0..1, so that only the component can hold it there.
std::string SliderScene(bool input, float speed, float vol) {
    // Doubled braces are literal JSON braces for fmt. The slider's own value of 1.5 differs from
    // the volumes the tests pass in, so a start that failed to apply `vol` would show.
    return fmt::format(R"({{"entities": [{{"name": "UI", "components": [{{"type": "Canvas"}}], "children": [
        {{"name": "Master", "components": [
          {{"type": "RectTransform", "fields": {{"sizeDelta": [600, 60]}}}},
          {{"type": "Slider", "fields": {{"minValue": -1, "maxValue": 2, "value": 1.5}}}},
          {{"type": "SoundSlider", "fields": {{"m_isInput": {}, "m_ScroolSpeed": {}, "vol": {}}}}}]}}]}}]}})",
                       input ? "true" : "false", speed, vol);
}

struct SliderFixture : ::testing::Test {
    Harness h{game::RegisterAllTypes};
    engine::Slider* slider = nullptr;

    void Load(bool input, float speed = 1, float vol = 0.4f) {
        ASSERT_TRUE(h.LoadText(SliderScene(input, speed, vol)));
        slider = h.Get<engine::Slider>("UI/Master");
        ASSERT_NE(slider, nullptr);
    }
    float Listener() { return engine::AudioListener::volume(h.runtime()); }
};

TEST_F(SliderFixture, StartsFromItsVolumeAndTheSliderShowsIt) {
    Load(true, 1, 0.4f);
    // No frame has run yet: loading the scene is enough to set the listener and move the slider.
    EXPECT_FLOAT_EQ(Listener(), 0.4f);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    slider->SetValue(0.75f);  // a drag
    EXPECT_FLOAT_EQ(Listener(), 0.75f);
}

TEST_F(SliderFixture, TheArrowKeysMoveItAtItsSpeedAndItStaysWithinZeroAndOne) {
    Load(true, 0.5f, 0.4f);
    h.Frame();
    // The key goes down 0.01 s ahead, inside the next frame of 1/30 s. The run of 1.5 s also
    // covers the release, so the hold counts in full: 0.4 + 30 x 0.5/30 = 0.9.
    h.Input(fmt::format("{} hold Right 1", h.now() + 0.01));
    h.Seconds(1.5);
    EXPECT_NEAR(slider->value(), 0.9f, 1e-4);  // 30 frames of 0.5 a second
    EXPECT_FLOAT_EQ(Listener(), slider->value());

    // Three seconds at 0.5 a second would carry 0.9 down to -0.6, which the slider itself would
    // accept.
    h.Input(fmt::format("{} hold Left 3", h.now() + 0.01));
    h.Seconds(3.5);
    EXPECT_EQ(slider->value(), 0.0f) << "held at 0 although the slider goes down to -1";
    EXPECT_EQ(Listener(), 0.0f);

    // Unheld, the same time upwards would reach 1.5, still inside the slider's maximum of 2.
    h.Input(fmt::format("{} hold Right 3", h.now() + 0.01));
    h.Seconds(3.5);
    EXPECT_EQ(slider->value(), 1.0f) << "held at 1 although the slider goes up to 2";

    // Both keys at once cancel out.
    h.Input(fmt::format("{0} hold Left 0.5\n{0} hold Right 0.5", h.now() + 0.01));
    h.Seconds(1);
    EXPECT_NEAR(slider->value(), 1.0f, 1e-5);
}

TEST_F(SliderFixture, WithoutInputTheKeysDoNothingButTheRangeIsStillHeldEveryFrame) {
    Load(false, 1, 0.5f);
    h.Frame();
    h.Input(fmt::format("{} hold Right 1", h.now() + 0.01));
    h.Seconds(1.5);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);

    // The slider accepts 1.8 and passes it on at once; the component pulls the slider itself back
    // in its next frame, which is why the listener is checked before that frame and the slider
    // after it.
    slider->SetValue(1.8f);
    EXPECT_EQ(Listener(), 1.0f) << "the listener holds its own range";
    h.Frame();
    EXPECT_EQ(slider->value(), 1.0f);
    slider->SetValue(-0.6f);
    h.Frame();
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(Listener(), 0.0f);
}

TEST_F(SliderFixture, SwitchedOffItLetsTheSliderGoAndSwitchedOnItShowsTheListenerAgain) {
    Load(false, 1, 0.6f);
    h.Frame();
    auto* sound = h.Get<game::SoundSlider>("UI/Master");
    sound->SetEnabled(false);
    slider->SetValue(0.2f);
    // While the component is off, a moved slider no longer reaches the listener.
    EXPECT_FLOAT_EQ(Listener(), 0.6f);
    sound->SetEnabled(true);
    // On enabling, the listener's 0.6 overrides the slider's 0.2, not the other way round.
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(Listener(), 0.3f);
    // The component has been enabled twice by now, on load and above, so a listener left behind by
    // switching off would make this 2.
    EXPECT_EQ(slider->onValueChanged.listenerCount(), 1u) << "one listener, not one per enable";
}

}  // namespace
