// How long voices play: a clip that does not loop ends once its length has passed in game time, a loop
// goes on, pitch speeds it up, pause holds it, and stopping, disabling or deactivating ends it.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "tests/support/Harness.hpp"

namespace {

constexpr const char* kRadio = R"({
  "assets": {"clip:song": {"length": 1}, "clip:splash": {"length": 0.5}},
  "entities": [
    {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "clip:song", "playOnAwake": false}}]},
    {"name": "Fire", "components": [{"type": "AudioSource", "fields": {"clip": "clip:song", "loop": true}}]}
  ]
})";

class VoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(kRadio));
        h.Frame();
        radio = h.Get<engine::AudioSource>("Radio");
        fire = h.Get<engine::AudioSource>("Fire");
    }
    // Frames run from the one in which `source` started until it stopped playing (at most `limit`).
    int FramesUntilSilent(engine::AudioSource* source, int limit = 200) {
        int frames = 0;
        while (source->isPlaying() && frames < limit) {
            h.Frame();
            ++frames;
        }
        return frames;
    }
    engine::test::Harness h;
    engine::AudioSource* radio = nullptr;
    engine::AudioSource* fire = nullptr;
};

TEST_F(VoiceTest, ClipThatDoesNotLoopEndsWhenItsLengthHasPassed) {
    EXPECT_FALSE(radio->isPlaying());
    radio->Play();
    EXPECT_TRUE(radio->isPlaying());
    double started = h.runtime().time().time;
    // Played during a frame: sounding from its end, so 30 more frames of 1/30 s make the second.
    h.Frame();  // the frame in which it started ends
    int frames = FramesUntilSilent(radio);
    EXPECT_EQ(frames, 30);
    EXPECT_NEAR(h.runtime().time().time - started, 1.0 + 1.0 / 30, 1e-9);
    EXPECT_EQ(radio->time(), 0.0);
}

TEST_F(VoiceTest, PitchAndPauseChangeHowFastTimePasses) {
    struct Case {
        float pitch;
        bool pausedHalfway;
        int frames;  // from the first frame after the start until silent
    };
    const Case cases[] = {{1, false, 30}, {2, false, 15}, {0.5f, false, 60}, {1, true, 30 + 20}};
    for (const Case& c : cases) {
        radio->pitch = c.pitch;
        radio->Play();
        h.Frame();
        if (c.pausedHalfway) {
            h.Frame(15);
            engine::AudioListener::SetPause(h.runtime(), true);
            h.Frame(20);
            EXPECT_NEAR(radio->time(), 0.5, 1e-9);
            auto& backend = static_cast<engine::NullAudioBackend&>(h.runtime().system<engine::AudioSystem>().backend());
            EXPECT_TRUE(backend.paused());
            engine::AudioListener::SetPause(h.runtime(), false);
            EXPECT_EQ(FramesUntilSilent(radio) + 35, c.frames) << "paused";
        } else {
            EXPECT_EQ(FramesUntilSilent(radio), c.frames) << "pitch " << c.pitch;
        }
    }
}

TEST_F(VoiceTest, LoopGoesOnAndWraps) {
    ASSERT_TRUE(fire->isPlaying());  // played on awake at the load
    h.Seconds(2.5);
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_NEAR(fire->time(), 0.5, 1e-6);
    auto voices = h.runtime().system<engine::AudioSystem>().Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_EQ(voices[0].clip->key(), "clip:song");
}

TEST_F(VoiceTest, PlayRestartsAndOneShotsPlayOnTop) {
    radio->Play();
    h.Seconds(0.5);
    auto splash = h.runtime().resources().Load<engine::AudioClip>("splash");
    radio->PlayOneShot(splash);
    radio->Play();  // restarts the main voice, keeps the one-shot
    h.Frame();
    EXPECT_NEAR(radio->time(), 0.0, 1e-9);
    auto& audio = h.runtime().system<engine::AudioSystem>();
    ASSERT_EQ(audio.Voices().size(), 3u);  // the fire, the song, the splash
    // The one-shot ends after its own half second while the song goes on.
    h.Frame(15);
    EXPECT_EQ(audio.Voices().size(), 2u);
    EXPECT_TRUE(radio->isPlaying());
    radio->PlayOneShot(splash);
    radio->Stop();  // ends the one-shot too
    EXPECT_FALSE(radio->isPlaying());
}

TEST_F(VoiceTest, DisablingOrDeactivatingStopsAndEnablingPlaysOnAwake) {
    struct Case {
        const char* what;
        void (*off)(engine::test::Harness&);
        void (*on)(engine::test::Harness&);
    };
    const Case cases[] = {
        {"component", [](engine::test::Harness& t) { t.Get<engine::AudioSource>("Fire")->SetEnabled(false); },
         [](engine::test::Harness& t) { t.Get<engine::AudioSource>("Fire")->SetEnabled(true); }},
        {"entity", [](engine::test::Harness& t) { t.Find("Fire")->SetActive(false); },
         [](engine::test::Harness& t) { t.Find("Fire")->SetActive(true); }},
    };
    for (const Case& c : cases) {
        h.Seconds(0.4);
        c.off(h);
        EXPECT_FALSE(fire->isPlaying()) << c.what;
        h.Frame();
        EXPECT_TRUE(h.runtime().system<engine::AudioSystem>().Voices().empty()) << c.what;
        c.on(h);
        EXPECT_TRUE(fire->isPlaying()) << c.what;
        EXPECT_EQ(fire->time(), 0.0) << c.what;
    }
    // Without playOnAwake enabling plays nothing; a source that is off, or has no clip, cannot play.
    h.Find("Radio")->SetActive(false);
    radio->Play();
    EXPECT_FALSE(radio->isPlaying());
    h.Find("Radio")->SetActive(true);
    EXPECT_FALSE(radio->isPlaying());
    radio->clip = nullptr;
    radio->Play();
    EXPECT_FALSE(radio->isPlaying());
}

TEST_F(VoiceTest, DestroyedSourceFallsSilentAtTheEndOfTheFrame) {
    h.scene().Destroy(*h.Find("Fire"));
    h.Frame();
    EXPECT_TRUE(h.runtime().system<engine::AudioSystem>().Voices().empty());
}

}  // namespace

// Scene data names its sound: the operation "PlayOneShot" with a clip's name plays it on top; a name
// that loads nothing is logged with the source and plays nothing.
TEST_F(VoiceTest, AOneShotNamedByOperationPlaysAndAnUnknownNameIsLogged) {
    auto& audio = h.runtime().system<engine::AudioSystem>();
    h.Input("0.1 call Radio AudioSource.PlayOneShot splash\n0.2 call Radio AudioSource.PlayOneShot nosuch");
    h.RunUntil(0.15);
    ASSERT_EQ(audio.Voices().size(), 2u);  // the fire and the splash
    EXPECT_EQ(audio.Voices()[1].clip->key(), "clip:splash");
    EXPECT_TRUE(radio->isPlaying());
    h.RunUntil(0.25);
    EXPECT_EQ(audio.Voices().size(), 2u);
    bool logged = false;
    for (const std::string& line : h.log().lines())
        logged |= line.find("Radio") != std::string::npos && line.find("'nosuch'") != std::string::npos;
    EXPECT_TRUE(logged);
}
