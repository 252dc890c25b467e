// The settings menu's volumes as the mixer hears them, from the saved values at creation through the
// start to a slider moved by the player; the orientation switch and the fire sound.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/app/App.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/GameTypes.hpp"
#include "game/audio/VolumeSettings.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::test::Harness;

// Puts a stored volume into every slider at creation, through the slider, as the saved-state load does;
// 100 is what a first run reads.
class SavedVolumes : public engine::Component {
public:
    std::vector<engine::Ref<engine::Slider>> sliders;
    float stored = 100;
    // Going through SetValue lets the slider apply its own range, so a stored 100 ends up as
    // position 1, and its listeners hear the change as they would a drag.
    void Awake() override {
        for (auto& s : sliders)
            if (s) s->SetValue(stored);
    }
};

// The fixture scene can name SavedVolumes only if the type is registered, so each harness that
// loads it needs this function in place of the plain game registration.
void Register(engine::TypeRegistry& r) {
    game::RegisterAllTypes(r);
    r.Add<SavedVolumes>("SavedVolumes").Field("sliders", &SavedVolumes::sliders).Field("stored", &SavedVolumes::stored);
}

// The two arrays are matched by index: the slider at i drives the parameter at i. Keep their order
// and length the same, since the loops below run over five pairs.
const char* const kParameters[] = {"volMaster", "volBGM", "volBGMradio", "volSE", "volSEfire"};
const char* const kSliders[] = {"UI/SliderM", "UI/SliderB", "UI/SliderBr", "UI/SliderS", "UI/SliderSf"};

struct SettingsFixture : ::testing::Test {
    Harness h{Register};
    std::shared_ptr<engine::AudioMixer> mixer;

    void SetUp() override {
        ASSERT_TRUE(h.LoadFile(engine::test::FixturePath("game/audio/fixtures/settings.json")));
        // The checks read the mixer from the runtime's own resources, so that they see what the
        // settings component writes in this run.
        mixer = h.runtime().resources().Load<engine::AudioMixer>("main");
        ASSERT_NE(mixer, nullptr);
    }
    float Db(const char* parameter) {
        // A start value far outside the -80 to 0 range keeps a failed read from passing as a real
        // level.
        float db = 1234;
        EXPECT_TRUE(mixer->GetFloat(parameter, db)) << parameter;
        return db;
    }
};

TEST_F(SettingsFixture, TheFirstRunsStoredHundredStartsEveryChannelAtFullVolume) {
    // Whatever the sliders' listeners did at creation, the start applies the sliders again.
    for (const char* p : kParameters) mixer->SetFloat(p, -20);
    // The first frame runs the start, which has to replace the -20 set on each channel above.
    h.Frame();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(h.Get<engine::Slider>(kSliders[i])->value(), 1.0f) << kSliders[i];
        EXPECT_FLOAT_EQ(Db(kParameters[i]), 0.0f) << kParameters[i];
    }
}

TEST_F(SettingsFixture, SliderPositionsBecomeDecibelsOnTheirOwnChannel) {
    h.Frame();
    struct Case {
        float position;
        float decibels;
    };
    // Decibels are 20 x log10(position): 0.5 gives -6.0206 and 0.25 gives -12.0412. Position 0 has
    // no logarithm, so it shares the floor of -80 with 0.0001.
    const Case cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.0001f, -80}, {0, -80}, {0.25f, -12.0412f}};
    for (int i = 0; i < 5; ++i) {
        auto* slider = h.Get<engine::Slider>(kSliders[i]);
        for (Case c : cases) {
            slider->SetValue(c.position);
            EXPECT_NEAR(Db(kParameters[i]), c.decibels, 1e-3) << kSliders[i] << " at " << c.position;
        }
        // Back at full volume, this channel is at 0 dB again, so the other four are compared while
        // each slider rests at 1; a slider writing to a second channel would leave that one at
        // -12.0412.
        slider->SetValue(1);
        for (int j = 0; j < 5; ++j)
            if (j != i) {
                EXPECT_FLOAT_EQ(Db(kParameters[j]), 0.0f) << kSliders[i] << " moved " << kParameters[j];
            }
    }
}

TEST(VolumeConversion, HoldsVolumesAndDecibelsToTheirRanges) {
    // The conversion depends on its argument alone, so a bare component without a scene is enough.
    game::VolumeSettings settings;
    struct Case {
        float volume;
        float decibels;
    };
    // Out-of-range volumes are held first: 100 counts as 1 and -3 as the floor. NaN needs its own
    // row because it fails ordinary comparisons and would pass through a logarithm unchanged; it
    // has to end at the floor too.
    for (Case c : {Case{1, 0}, Case{0.5f, -6.0206f}, Case{0.0001f, -80}, Case{0, -80}, Case{100, 0}, Case{-3, -80},
                   Case{0.001f, -60}, Case{std::numeric_limits<float>::quiet_NaN(), -80}})
        EXPECT_NEAR(settings.ConvertVolumeToDb(c.volume), c.decibels, 1e-3) << c.volume;
}

TEST_F(SettingsFixture, TheOrientationSwitchTurnsTheScreenAndARestartForgetsIt) {
    h.Frame();
    auto& app = h.runtime().app();
    EXPECT_EQ(app.orientation(), engine::ScreenOrientation::Portrait);
    // The tap is set 0.1 s ahead and 0.2 s are run, so it has been handled before the checks.
    h.Input(fmt::format("{} tap UI/Orientation", h.now() + 0.1));
    h.Seconds(0.2);
    EXPECT_TRUE(h.Get<engine::Toggle>("UI/Orientation")->isOn());
    EXPECT_EQ(app.orientation(), engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(app.screenWidth(), 1920);
    h.Input(fmt::format("{} tap UI/Orientation", h.now() + 0.1));
    h.Seconds(0.2);
    EXPECT_FALSE(h.Get<engine::Toggle>("UI/Orientation")->isOn());
    EXPECT_EQ(app.orientation(), engine::ScreenOrientation::Portrait);

    // Switched on when the app closes: the next run starts from the scene's switch and portrait.
    h.Get<engine::Toggle>("UI/Orientation")->SetIsOn(true);
    // A second harness with its own runtime plays the restart; the first one still has the switch
    // on, so anything shared between them would show here.
    Harness next{Register};
    ASSERT_TRUE(next.LoadFile(engine::test::FixturePath("game/audio/fixtures/settings.json")));
    next.Frame();
    EXPECT_FALSE(next.Get<engine::Toggle>("UI/Orientation")->isOn());
    EXPECT_EQ(next.runtime().app().orientation(), engine::ScreenOrientation::Portrait);
}

TEST_F(SettingsFixture, TheFireSoundStartsOnRequestOnTheFireChannel) {
    h.Frame();
    auto* fire = h.Get<engine::AudioSource>("Fire");
    EXPECT_FALSE(fire->isPlaying());
    // Sound is started by a call to the method by name, not by a tap; 0.01 s ahead falls within
    // the single frame run next.
    h.Input(fmt::format("{} call Settings VolumeSettings.FireSoundOn", h.now() + 0.01));
    h.Frame();
    EXPECT_TRUE(fire->isPlaying());
}

}  // namespace
