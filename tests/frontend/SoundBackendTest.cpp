// The audio model heard through OpenAL Soft's loopback device: a scene's audio source with a clip from
// a WAV file plays through the output with the mixer's gain, follows volume, decibel and listener changes
// frame by frame, holds while paused and stops when the source stops.
#include <gtest/gtest.h>

#if EMBERISLE_HAS_WINDOW

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "frontend/OpenAlOutput.hpp"
#include "frontend/SoundBackend.hpp"
#include "frontend/WavFile.hpp"
#include "tests/support/Harness.hpp"

namespace {

constexpr int kRate = 48000;

// Root mean square of the left channel over the next `frames` of the loopback output.
double Rms(frontend::OpenAlOutput& out, int frames) {
    std::vector<float> buf(static_cast<std::size_t>(frames) * 2);
    out.Render(buf.data(), frames);
    double sum = 0;
    for (int i = 0; i < frames; ++i) sum += static_cast<double>(buf[static_cast<std::size_t>(i) * 2]) * buf[static_cast<std::size_t>(i) * 2];
    return std::sqrt(sum / frames);
}

// What a change sounds like once the output's gain ramp has settled.
double Settled(frontend::OpenAlOutput& out) {
    Rms(out, 2400);
    return Rms(out, 9600);
}

// A folder laid out as the build's generated one, with a steady tone to measure by.
std::string GeneratedWithTone() {
    auto dir = std::filesystem::temp_directory_path() / "emberisle-sound-backend";
    std::filesystem::create_directories(dir / "sounds");
    frontend::PcmClip tone;
    tone.channels = 1;
    tone.sampleRate = kRate;
    for (int i = 0; i < kRate * 2; ++i)
        tone.samples.push_back(static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * M_PI * 480.0 * i / kRate))));
    std::ofstream(dir / "sounds" / "tone.wav", std::ios::binary) << frontend::EncodeWav(tone);
    return dir.string();
}

constexpr const char* kScene = R"({
  "assets": {"mixer:main": {"groups": [{"name": "Master", "volume": "volMaster"},
                                       {"name": "SE", "parent": "Master", "volume": "volSE"}]}},
  "entities": [{"name": "Fire", "components": [{"type": "AudioSource", "fields": {
    "clip": "clip:tone", "loop": true, "playOnAwake": true, "output": "mixer:main/SE"}}]}]})";

TEST(SoundBackend, ASourcesClipReachesTheOutputWithTheMixersGainFrameByFrame) {
    std::string why;
    std::shared_ptr<frontend::OpenAlOutput> out = frontend::OpenAlOutput::Open({.loopback = true, .loopbackRate = kRate}, why);
    if (!out) GTEST_SKIP() << "no OpenAL loopback device: " << why;
    engine::RuntimeConfig config;
    config.generatedDir = GeneratedWithTone();
    engine::test::Harness h({}, config);
    auto backend = std::make_unique<frontend::SoundBackend>(out);
    frontend::SoundBackend& sound = *backend;
    h.runtime().system<engine::AudioSystem>().SetBackend(std::move(backend));
    ASSERT_TRUE(h.LoadText(kScene));
    auto& source = *h.Get<engine::AudioSource>("Fire");
    engine::AudioMixer& mixer = *source.output.mixer;

    h.Frame();
    EXPECT_EQ(sound.heldVoices(), 1);
    double full = Settled(*out);
    ASSERT_GT(full, 0.05);

    // Half the source's volume in a group at -6 dB under a master at -3 dB.
    source.SetVolume(0.5f);
    ASSERT_TRUE(mixer.SetFloat("volSE", -6));
    ASSERT_TRUE(mixer.SetFloat("volMaster", -3));
    h.Frame();
    double expected = 0.5 * std::pow(10, -9.0 / 20);
    EXPECT_NEAR(Settled(*out) / full, expected, 0.01);
    // The listener volume on top, then the mixer's floor.
    engine::AudioListener::SetVolume(h.runtime(), 0.5f);
    h.Frame();
    EXPECT_NEAR(Settled(*out) / full, expected * 0.5, 0.01);
    ASSERT_TRUE(mixer.SetFloat("volMaster", -80));
    h.Frame();
    EXPECT_LT(Settled(*out), 1e-4);

    // Paused, the voice holds; resumed, it goes on at the gain the model gives.
    ASSERT_TRUE(mixer.SetFloat("volMaster", 0));
    engine::AudioListener::SetVolume(h.runtime(), 1);
    engine::AudioListener::SetPause(h.runtime(), true);
    h.Frame();
    EXPECT_LT(Settled(*out), 1e-4);
    engine::AudioListener::SetPause(h.runtime(), false);
    h.Frame();
    EXPECT_NEAR(Settled(*out) / full, 0.5 * std::pow(10, -6.0 / 20), 0.01);

    // Stopping the source frees its voice.
    source.Stop();
    h.Frame();
    EXPECT_EQ(sound.heldVoices(), 0);
    EXPECT_LT(Settled(*out), 1e-4);
}

TEST(SoundBackend, TheBuildsOwnClipsPlayAndOneShotsEndWithTheModel) {
    std::string why;
    std::shared_ptr<frontend::OpenAlOutput> out = frontend::OpenAlOutput::Open({.loopback = true, .loopbackRate = kRate}, why);
    if (!out) GTEST_SKIP() << "no OpenAL loopback device: " << why;
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    engine::test::Harness h({}, config);
    auto backend = std::make_unique<frontend::SoundBackend>(out);
    frontend::SoundBackend& sound = *backend;
    h.runtime().system<engine::AudioSystem>().SetBackend(std::move(backend));
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "Fire", "components": [{"type": "AudioSource", "fields": {
        "clip": "clip:fire_loop", "loop": true}}]},
      {"name": "Tap", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]}]})"));
    h.Frame();
    EXPECT_GT(Rms(*out, 9600), 0.005) << "the crackling fire is not heard";

    auto pop = std::dynamic_pointer_cast<engine::AudioClip>(h.runtime().resources().Load("clip", "pop", why));
    ASSERT_NE(pop, nullptr) << why;
    h.Get<engine::AudioSource>("Tap")->PlayOneShot(pop);
    h.Frame();
    EXPECT_EQ(sound.heldVoices(), 2);
    h.Seconds(pop->length() + 0.1);
    EXPECT_EQ(h.runtime().system<engine::AudioSystem>().Voices().size(), 1u);
    EXPECT_EQ(sound.heldVoices(), 1);
}

}  // namespace

#endif
