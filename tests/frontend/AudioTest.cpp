// Sound through OpenAL Soft's loopback device, which mixes into memory: what the game plays can be
// measured. No real sound device is opened by these tests.
#include <gtest/gtest.h>

#if EMBERISLE_HAS_WINDOW

#include <cmath>
#include <cstdlib>

#include "engine/app/Log.hpp"
#include "frontend/Gain.hpp"
#include "frontend/OpenAlOutput.hpp"
#include "tests/support/EnvironmentScope.hpp"

namespace {

constexpr int kRate = 48000;

frontend::PcmClip Sine(double hz, double seconds, double amplitude = 0.5) {
    frontend::PcmClip c;
    c.channels = 1;
    c.sampleRate = kRate;
    auto n = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < n; ++i)
        c.samples.push_back(static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / kRate))));
    return c;
}

struct Heard {
    double rms = 0;
    int crossings = 0;  // upward zero crossings of the left channel
};

Heard Listen(frontend::OpenAlOutput& out, int frames) {
    std::vector<float> buf(static_cast<std::size_t>(frames) * 2);
    out.Render(buf.data(), frames);
    Heard h;
    double sum = 0;
    for (int i = 0; i < frames; ++i) {
        float l = buf[static_cast<std::size_t>(i) * 2];
        sum += static_cast<double>(l) * l;
        if (i > 0 && buf[static_cast<std::size_t>(i - 1) * 2] < 0 && l >= 0) ++h.crossings;
    }
    h.rms = std::sqrt(sum / frames);
    return h;
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        out_ = frontend::OpenAlOutput::Open({.loopback = true, .loopbackRate = kRate}, why);
        if (!out_) GTEST_SKIP() << "no OpenAL loopback device: " << why;
        ASSERT_TRUE(out_->AddClip("tone", Sine(480, 2.0)));
        ASSERT_TRUE(out_->AddClip("blip", Sine(480, 0.05)));
    }
    std::unique_ptr<frontend::OpenAlOutput> out_;
};

}  // namespace

TEST_F(Audio, TheMixersDecibelsReachTheVoicesGain) {
    auto voice = out_->Play("tone", {.gain = 1, .pitch = 1, .loop = true});
    ASSERT_TRUE(voice.valid());
    Listen(*out_, 2400);  // let the mixer's gain ramp settle
    double full = Listen(*out_, 9600).rms;
    ASSERT_GT(full, 0.05);
    // A group at -6 dB under a master at -3 dB, source volume 0.5.
    float gain = frontend::EffectiveGain(0.5f, {-6.0f, -3.0f});
    EXPECT_NEAR(gain, 0.5 * std::pow(10, -9.0 / 20), 1e-5);
    out_->SetGain(voice, gain);
    Listen(*out_, 2400);
    EXPECT_NEAR(Listen(*out_, 9600).rms / full, gain, 0.01);
    // The listener volume scales everything on top; -80 dB is silence.
    out_->SetListenerGain(0.5f);
    Listen(*out_, 2400);
    EXPECT_NEAR(Listen(*out_, 9600).rms / full, gain * 0.5, 0.01);
    out_->SetGain(voice, frontend::EffectiveGain(1, {frontend::kSilentDecibels}));
    Listen(*out_, 2400);
    EXPECT_LT(Listen(*out_, 9600).rms, 1e-4);
}

TEST_F(Audio, PitchChangesTheFrequency) {
    auto voice = out_->Play("tone", {.loop = true});
    Listen(*out_, 2400);
    int normal = Listen(*out_, kRate / 4).crossings;  // a quarter second of 480 Hz
    EXPECT_NEAR(normal, 120, 2);
    out_->SetPitch(voice, 2);
    Listen(*out_, 2400);
    EXPECT_NEAR(Listen(*out_, kRate / 4).crossings, 240, 3);
}

TEST_F(Audio, PauseHoldsVoicesAndOneShotsEndAndFreeTheirVoice) {
    auto loop = out_->Play("tone", {.loop = true});
    auto once = out_->Play("blip", {});
    EXPECT_TRUE(out_->IsPlaying(once));
    out_->SetPaused(true);
    Listen(*out_, 2400);
    EXPECT_LT(Listen(*out_, 4800).rms, 1e-4);
    // A voice started while paused waits too.
    auto late = out_->Play("tone", {.loop = true});
    EXPECT_LT(Listen(*out_, 4800).rms, 1e-4);
    out_->SetPaused(false);
    Listen(*out_, 2400);
    EXPECT_GT(Listen(*out_, 4800).rms, 0.05);
    EXPECT_TRUE(out_->IsPlaying(loop));
    EXPECT_TRUE(out_->IsPlaying(late));
    // The blip (50 ms) has ended: its handle is stale, and stopping it touches nothing else.
    Listen(*out_, 4800);
    out_->Update();
    EXPECT_FALSE(out_->IsPlaying(once));
    out_->Stop(once);
    EXPECT_TRUE(out_->IsPlaying(loop));
    out_->Stop(loop);
    out_->Stop(late);
    EXPECT_FALSE(out_->IsPlaying(loop));
    Listen(*out_, 2400);
    EXPECT_LT(Listen(*out_, 4800).rms, 1e-4);
}

TEST_F(Audio, AClipThatCannotBeReadIsSilenceAndOneLogLine) {
    engine::LogCapture log;
    EXPECT_FALSE(out_->Play("/nonexistent/splash.wav", {}).valid());
    EXPECT_FALSE(out_->Play("/nonexistent/splash.wav", {}).valid());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("sound: cannot open the sound /nonexistent/splash.wav"));
}

TEST(AudioDevice, NoSoundDeviceMeansSilenceAndOneLogLine) {
    // No backend at all: OpenAL Soft then has no device to open. (Loopback needs none.)
    engine::test::EnvironmentScope drivers("ALSOFT_DRIVERS", "no-such-driver");
    engine::LogCapture log;
    auto out = frontend::OpenAudio();
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(out->audible());
    EXPECT_FALSE(out->Play("tone", {}).valid());
    out->SetPaused(true);
    out->Update();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"sound: no sound device; the game runs silent"}));
}

#endif
