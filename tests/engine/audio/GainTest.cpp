// The gain a voice is heard at: source volume, the decibels of its mixer group chain and the listener
// volume, as the null backend reports them after each frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "tests/support/Harness.hpp"

namespace {

// The game's routing: fire sound under effects under master; radio under music under master.
constexpr const char* kRoom = R"({
  "assets": {
    "clip:fire": {"length": 30},
    "clip:pop": {"length": 0.2},
    "mixer:main": {"groups": [
      {"name": "Master", "volume": "volMaster"},
      {"name": "BGM", "parent": "Master", "volume": "volBGM"},
      {"name": "BGMradio", "parent": "BGM", "volume": "volBGMradio"},
      {"name": "SE", "parent": "Master", "volume": "volSE"},
      {"name": "SEfire", "parent": "SE", "volume": "volSEfire"},
      {"name": "Quiet", "parent": "SE", "volume": -20}
    ]}
  },
  "entities": [
    {"name": "Fire", "components": [{"type": "AudioSource",
      "fields": {"clip": "clip:fire", "loop": true, "volume": 0.5, "output": "mixer:main/SEfire"}}]},
    {"name": "Radio", "components": [{"type": "AudioSource",
      "fields": {"clip": "clip:fire", "playOnAwake": false, "output": "mixer:main/BGMradio"}}]},
    {"name": "Plain", "components": [{"type": "AudioSource", "fields": {"clip": "clip:fire", "volume": 0.25}}]}
  ]
})";

float Db(float db) { return std::pow(10.0f, db / 20.0f); }

class GainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(kRoom));
        h.Frame();
    }
    engine::AudioSystem& audio() { return h.runtime().system<engine::AudioSystem>(); }
    engine::AudioMixer& mixer() { return *h.Get<engine::AudioSource>("Fire")->output.mixer; }
    // The gain the backend was last told for the voice on `entity`; -1 when none plays there.
    float HeardGain(const char* entity) {
        auto& backend = static_cast<engine::NullAudioBackend&>(audio().backend());
        for (const auto& v : backend.voices())
            if (v.entity->name() == entity && !v.oneShot) return v.gain;
        return -1;
    }
    engine::test::Harness h;
};

TEST_F(GainTest, VoiceGainIsVolumeTimesGroupChainTimesListener) {
    struct Case {
        float master, se, fire, listener, volume;
        bool mute;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0.5f, false, 0.5f},
        {-6, 0, 0, 1, 0.5f, false, 0.5f * Db(-6)},
        {-6, -10, -3, 1, 0.5f, false, 0.5f * Db(-19)},
        {0, 0, -80, 1, 1, false, Db(-80)},
        {-6, -10, -3, 0.4f, 0.5f, false, 0.5f * Db(-19) * 0.4f},
        {0, 0, 0, 0, 1, false, 0},
        {0, 0, 0, 1, 1, true, 0},
        // Out-of-range volumes are held to 0..1.
        {0, 0, 0, 1.5f, 2, false, 1},
    };
    auto* fire = h.Get<engine::AudioSource>("Fire");
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer().SetFloat("volMaster", c.master));
        ASSERT_TRUE(mixer().SetFloat("volSE", c.se));
        ASSERT_TRUE(mixer().SetFloat("volSEfire", c.fire));
        engine::AudioListener::SetVolume(h.runtime(), c.listener);
        fire->SetVolume(c.volume);
        fire->mute = c.mute;
        h.Frame();
        EXPECT_NEAR(HeardGain("Fire"), c.expected, 1e-6f)
            << c.master << " " << c.se << " " << c.fire << " dB, listener " << c.listener << ", volume " << c.volume;
    }
}

TEST_F(GainTest, GroupsOnlyAffectTheVoicesRoutedThroughThem) {
    h.Get<engine::AudioSource>("Radio")->Play();
    mixer().SetFloat("volSE", -20);
    mixer().SetFloat("volBGMradio", -6);
    mixer().SetFloat("volMaster", -2);
    h.Frame();
    EXPECT_NEAR(HeardGain("Fire"), 0.5f * Db(-22), 1e-6f);
    EXPECT_NEAR(HeardGain("Radio"), Db(-8), 1e-6f);
    // A source with no output goes straight to the listener.
    EXPECT_NEAR(HeardGain("Plain"), 0.25f, 1e-6f);
    engine::AudioListener::SetVolume(h.runtime(), 0.5f);
    h.Frame();
    EXPECT_NEAR(HeardGain("Plain"), 0.125f, 1e-6f);

    // A one-shot adds its own voice at volume x scale.
    auto pop = h.runtime().resources().Load<engine::AudioClip>("pop");
    ASSERT_TRUE(pop);
    h.Get<engine::AudioSource>("Plain")->PlayOneShot(pop, 0.5f);
    h.Frame();
    auto voices = audio().Voices();
    ASSERT_EQ(voices.size(), 4u);
    EXPECT_TRUE(voices.back().oneShot);
    EXPECT_EQ(voices.back().clip->key(), "clip:pop");
    EXPECT_NEAR(voices.back().gain, 0.25f * 0.5f * 0.5f, 1e-6f);
}

TEST_F(GainTest, ExposedParametersAreSetAndReadByName) {
    float db = 1;
    ASSERT_TRUE(mixer().GetFloat("volBGM", db));
    EXPECT_EQ(db, 0.0f);  // exposed parameters start at 0 dB
    EXPECT_TRUE(mixer().SetFloat("volBGM", -12.5f));
    ASSERT_TRUE(mixer().GetFloat("volBGM", db));
    EXPECT_EQ(db, -12.5f);
    // Unknown names and non-numbers change nothing.
    EXPECT_FALSE(mixer().SetFloat("volBGN", -3));
    EXPECT_FALSE(mixer().GetFloat("volBGN", db));
    EXPECT_FALSE(mixer().SetFloat("volBGM", std::nanf("")));
    ASSERT_TRUE(mixer().GetFloat("volBGM", db));
    EXPECT_EQ(db, -12.5f);
    // A fixed group volume counts in the chain but is not a parameter.
    EXPECT_NEAR(mixer().GroupGain(mixer().FindGroup("Quiet")), Db(-20), 1e-7f);
    EXPECT_FALSE(mixer().SetFloat("Quiet", 0));
}

}  // namespace
