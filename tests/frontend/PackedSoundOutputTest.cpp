// The page's sounds wait packed until they are decoded after the first frame. A voice asked for before its
// sound is decoded waits, counts as playing, and starts late with what the game asked of it meanwhile; a
// waiting voice that is stopped never sounds; a sound that cannot be decoded plays nothing, waiting or
// asked for later; a sound that is not packed plays at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Log.hpp"
#include "frontend/web/PackedSoundOutput.hpp"

namespace {

using frontend::VoiceHandle;
using frontend::VoiceSettings;

// Plays nothing; keeps what it was asked to play, and plays each voice until it is stopped.
class RecordingOutput final : public frontend::AudioOutput {
public:
    struct Played {
        std::string clip;
        VoiceSettings settings;
        bool stopped = false;
    };
    std::vector<Played> played;

    bool audible() const override { return true; }
    bool AddClip(const std::string&, const frontend::PcmClip&) override { return true; }
    VoiceHandle Play(const std::string& clip, const VoiceSettings& settings) override {
        played.push_back({clip, settings});
        return {static_cast<std::uint32_t>(played.size() - 1), 1};
    }
    void SetGain(VoiceHandle v, float gain) override { played.at(v.index).settings.gain = gain; }
    void SetPitch(VoiceHandle v, float pitch) override { played.at(v.index).settings.pitch = pitch; }
    void Stop(VoiceHandle v) override { played.at(v.index).stopped = true; }
    bool IsPlaying(VoiceHandle v) const override { return v.valid() && !played.at(v.index).stopped; }
    void SetListenerGain(float) override {}
    void SetPaused(bool) override {}
    void Update() override {}
};

struct PackedSoundsFixture : ::testing::Test {
    std::string root = ::testing::TempDir() + "emberisle-packed-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string tone, broken, plain;
    std::shared_ptr<RecordingOutput> output = std::make_shared<RecordingOutput>();
    std::shared_ptr<frontend::PackedSounds> sounds;
    std::unique_ptr<frontend::PackedSoundOutput> audio;
    std::vector<std::string> log;
    engine::LogSinkToken sink = engine::AddLogSink([this](std::string_view line) { log.emplace_back(line); });

    void SetUp() override {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/packed");
        std::filesystem::copy_file(std::string(EMBERISLE_TEST_DIR) + "/fixtures/tone.ogg", root + "/packed/tone.ogg");
        std::ofstream(root + "/packed/broken.ogg") << "OggS, but not a sound";
        sounds = std::make_shared<frontend::PackedSounds>(root + "/packed", root + "/sounds");
        audio = std::make_unique<frontend::PackedSoundOutput>(output, sounds);
        tone = root + "/sounds/tone.wav";
        broken = root + "/sounds/broken.wav";
        plain = root + "/sounds/plain.wav";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Frames of the page after its first: decoding runs until every packed sound is done.
    void DecodeAll() {
        audio->StartDecoding();
        for (int frame = 0; frame < 100 && !sounds->done(); ++frame) audio->Update();
        ASSERT_TRUE(sounds->done());
        audio->Update();
    }
};

TEST_F(PackedSoundsFixture, AVoiceAskedForBeforeItsSoundIsDecodedStartsLateWithWhatWasAskedMeanwhile) {
    VoiceHandle voice = audio->Play(tone, {.gain = 1, .pitch = 1, .loop = true});
    ASSERT_TRUE(voice.valid());
    EXPECT_TRUE(audio->IsPlaying(voice));  // to the game it plays from the start
    audio->Update();
    EXPECT_TRUE(output->played.empty()) << "nothing is decoded before the page's first frame";
    EXPECT_EQ(audio->waiting(), 1);
    audio->SetGain(voice, 0.25f);
    audio->SetPitch(voice, 1.5f);

    DecodeAll();
    ASSERT_EQ(output->played.size(), 1u);
    EXPECT_EQ(output->played[0].clip, tone);
    EXPECT_EQ(output->played[0].settings.gain, 0.25f);
    EXPECT_EQ(output->played[0].settings.pitch, 1.5f);
    EXPECT_TRUE(output->played[0].settings.loop);
    EXPECT_TRUE(std::filesystem::file_size(tone) > 44) << "the decoded sound is written as a WAV file";
    EXPECT_EQ(audio->startedLate(), 1);
    EXPECT_EQ(audio->lateStillPlaying(), 1);

    // Once started, the voice is the output's: what the game asks reaches it, and a stop ends it.
    audio->SetGain(voice, 0.5f);
    EXPECT_EQ(output->played[0].settings.gain, 0.5f);
    audio->Stop(voice);
    EXPECT_TRUE(output->played[0].stopped);
    EXPECT_FALSE(audio->IsPlaying(voice));
}

TEST_F(PackedSoundsFixture, AWaitingVoiceThatIsStoppedNeverSoundsAndItsHandleStaysDead) {
    VoiceHandle stopped = audio->Play(tone, {});
    audio->Stop(stopped);
    EXPECT_FALSE(audio->IsPlaying(stopped));
    VoiceHandle next = audio->Play(tone, {});  // takes the freed place
    audio->Stop(next);
    audio->SetGain(stopped, 0.5f);  // a stale handle changes nothing
    DecodeAll();
    EXPECT_TRUE(output->played.empty());
    EXPECT_EQ(audio->startedLate(), 0);
    EXPECT_FALSE(audio->IsPlaying(stopped));
    EXPECT_FALSE(audio->IsPlaying(next));
}

TEST_F(PackedSoundsFixture, ASoundThatCannotBeDecodedPlaysNothingAndIsLoggedOnce) {
    VoiceHandle waiting = audio->Play(broken, {});
    EXPECT_TRUE(audio->IsPlaying(waiting));
    DecodeAll();
    EXPECT_FALSE(audio->IsPlaying(waiting));
    EXPECT_FALSE(audio->Play(broken, {}).valid());
    EXPECT_TRUE(output->played.empty());
    EXPECT_EQ(sounds->failed(), 1);
    int lines = 0;
    for (const std::string& line : log) lines += line.find("broken.ogg") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(PackedSoundsFixture, ASoundThatIsNotPackedPlaysAtOnce) {
    VoiceHandle voice = audio->Play(plain, {.gain = 0.75f});
    ASSERT_TRUE(voice.valid());
    ASSERT_EQ(output->played.size(), 1u);
    EXPECT_EQ(output->played[0].settings.gain, 0.75f);
    EXPECT_EQ(audio->waiting(), 0);
}

}  // namespace
