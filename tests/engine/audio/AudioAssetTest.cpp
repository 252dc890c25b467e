// Clips and mixers as scenes name them: a clip's length from its WAV header in the generated sounds
// folder, and the messages a broken sound file, clip name, mixer or routing gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSource.hpp"
#include "tests/support/Harness.hpp"

namespace {

namespace fs = std::filesystem;

// Appends the lowest byte first, as RIFF files store numbers: 22050 is 0x5622 and becomes 22 56 00
// 00.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

// A PCM WAV header; `extra` goes between the format and the data chunk.
std::string Wav(int channels, int rate, int bits, std::uint32_t dataBytes, const std::string& extra = "",
                std::uint32_t dataBytesWritten = 0xffffffffu) {
    // The 16 bytes of the format chunk in their fixed order: format tag (1 is PCM), channels,
    // sample rate, bytes per second, bytes per sample frame, bits per sample. For 16-bit stereo at
    // 22050 Hz that is 88200 bytes per second and 4 per frame.
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, static_cast<std::uint16_t>(channels));
    Put32(fmt, static_cast<std::uint32_t>(rate));
    Put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(fmt, static_cast<std::uint16_t>(bits));
    std::string body = "WAVEfmt ";
    Put32(body, 16);
    body += fmt + extra + "data";
    // 0xffffffff means "write the true size", so a test that wants a false size has to pass
    // another value. The bytes that follow number dataBytes either way.
    Put32(body, dataBytesWritten == 0xffffffffu ? dataBytes : dataBytesWritten);
    body += std::string(dataBytes, '\0');
    std::string out = "RIFF";
    // The RIFF size counts what follows it, from "WAVE" on, and so leaves out the 8 bytes of
    // "RIFF" and the size itself.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

// Gives each test its own empty generated and content folders on disk and a config that points at
// them. A test writes its files first, then builds a harness from Config() and loads a scene that
// names them.
class AudioAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::path(::testing::TempDir()) / ("audio-assets-" + std::to_string(::getpid()));
        fs::create_directories(root / "generated/sounds");
        fs::create_directories(root / "content/audio");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, so the file is closed and its bytes are written out when the
    // statement ends, before a harness reads it. The folder must exist already, since ofstream
    // creates none.
    void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    engine::RuntimeConfig Config() {
        engine::RuntimeConfig c;
        c.contentDir = (root / "content").string();
        c.generatedDir = (root / "generated").string();
        return c;
    }
    // The name goes into the JSON unescaped, so it must hold no quotes or backslashes.
    static std::string SourceWithClip(const std::string& clip) {
        return R"({"entities": [{"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": ")" + clip +
               R"("}}]}]})";
    }
    // Joins the errors so that a test can search for one message without depending on how many
    // there are or on their order.
    static std::string AllMessages(const std::vector<engine::LoadError>& errors) {
        std::string out;
        for (const auto& e : errors) out += e.ToString() + "\n";
        return out;
    }
    fs::path root;
};

// The length is data bytes over bytes per second: 44100 / 88200 = 0.5 s. The LIST chunk declares 3
// bytes but takes 4, as RIFF pads odd chunks to an even size; a reader that missed the pad byte
// would look for "data" one byte too early. Its string needs the explicit length 12 because it
// contains zero bytes.
TEST_F(AudioAssetTest, ClipLengthComesFromTheWavHeader) {
    // 0.5 s of 16-bit stereo at 22050 Hz, with a chunk of odd size before the data to skip.
    Write(root / "generated/sounds/splash.wav", Wav(2, 22050, 16, 22050 * 4 / 2, std::string("LIST\x03\0\0\0abc\0", 12)));
    engine::test::Harness h({}, Config());
    ASSERT_TRUE(h.LoadText(SourceWithClip("clip:splash")));
    auto* source = h.Get<engine::AudioSource>("S");
    ASSERT_TRUE(source->clip);
    EXPECT_NEAR(source->clip->length(), 0.5, 1e-9);
    EXPECT_EQ(source->clip->frequency, 22050);
    EXPECT_EQ(source->clip->channels, 2);
    EXPECT_EQ(source->clip->wavPath(), (root / "generated/sounds/splash.wav").string());
    // A file whose data size was left open plays what it holds.
    Write(root / "generated/sounds/open.wav", Wav(1, 8000, 8, 4000, "", 0xfffffff0u));
    // The header claims 0xfffffff0 bytes but 4000 are there, which at 8000 bytes per second is 0.5
    // s.
    auto open = h.runtime().resources().Load<engine::AudioClip>("open");
    ASSERT_TRUE(open);
    EXPECT_NEAR(open->length(), 0.5, 1e-9);
}

TEST_F(AudioAssetTest, BrokenSoundFilesAndNamesAreReportedWithThePlace) {
    Write(root / "generated/sounds/text.wav", "just some text, not a sound");
    Write(root / "generated/sounds/short.wav", "RIFF");
    std::string noFormat = Wav(1, 8000, 8, 10);
    // Bytes 12 to 15 hold the chunk name "fmt ", after "RIFF", the size and "WAVE". Renamed, the
    // chunk is still well formed but unknown, so the data chunk comes up with no format read.
    noFormat.replace(12, 4, "junk");
    Write(root / "generated/sounds/noformat.wav", noFormat);
    struct Case {
        const char* clip;
        const char* says;
    };
    const Case cases[] = {
        {"clip:text", "text.wav at byte 0: not a RIFF/WAVE file"},
        {"clip:short", "short.wav at byte 0: too short for a WAV header"},
        {"clip:noformat", "sound data before the format chunk"},
        {"clip:missing", "no sound file at "},
        {"clip:../../content/audio/x", "must stay inside the sounds folder"},
        {"clip:/etc/passwd", "must stay inside the sounds folder"},
    };
    // A new harness for each case keeps one failed load from affecting the next. Besides its own
    // text, each message must carry the JSON path of the clip field, so that the fault can be
    // found in the scene.
    for (const Case& c : cases) {
        engine::test::Harness h({}, Config());
        std::string messages = AllMessages(h.LoadTextErrors(SourceWithClip(c.clip)));
        EXPECT_NE(messages.find(c.says), std::string::npos) << c.clip << ": " << messages;
        EXPECT_NE(messages.find("/entities/0/components/0/fields/clip"), std::string::npos) << messages;
    }
}

TEST_F(AudioAssetTest, MixerFaultsNameTheirPlace) {
    struct Case {
        const char* assets;
        const char* output;
        const char* says;
    };
    // A parent has to be listed before its children, which also rules out loops in a group chain.
    // The last two cases have a valid mixer and a faulty output: a misspelt group gets the nearest
    // name suggested, and a group without its "mixer:" prefix is refused.
    const Case cases[] = {
        {R"({"groups": [{"name": "SE", "parent": "Master"}, {"name": "Master"}]})", "mixer:m/SE",
         "/assets/mixer:m/groups/0/parent: parent group 'Master' is not listed before this group"},
        {R"({"groups": [{"name": "Master"}, {"name": "Master"}]})", "mixer:m/Master", "group 'Master' is listed twice"},
        {R"({"groups": [{"name": "Master", "volume": true}]})", "mixer:m/Master",
         "expected decibels or the name of an exposed parameter"},
        {R"({"groups": []})", "mixer:m/Master", "needs a \"groups\" array"},
        {R"({"groups": [{"name": "Master"}, {"name": "SEfire", "parent": "Master"}]})", "mixer:m/SEfir",
         "mixer \"m\" has no group 'SEfir'; did you mean 'SEfire'?"},
        {R"({"groups": [{"name": "Master"}]})", "Master", "expected a mixer group such as \"mixer:main/SE\""},
    };
    for (const Case& c : cases) {
        engine::test::Harness h({}, Config());
        // The mixer is defined inside the scene under the key "mixer:m", so faults in it are
        // placed under /assets/mixer:m.
        std::string scene = std::string(R"({"assets": {"mixer:m": )") + c.assets +
                            R"(}, "entities": [{"name": "S", "components": [{"type": "AudioSource", "fields": {"output": ")" +
                            c.output + R"("}}]}]})";
        std::string messages = AllMessages(h.LoadTextErrors(scene));
        EXPECT_NE(messages.find(c.says), std::string::npos) << messages;
    }
}

TEST_F(AudioAssetTest, MixerFileFromTheContentFolder) {
    Write(root / "content/audio/main.json",
          R"({"groups": [{"name": "Master", "volume": "volMaster"}, {"name": "SE", "parent": "Master", "volume": "volSE"}],
              "parameters": {"volSE": -6}})");
    // The first load below succeeds with this file in the folder: its fault shows up once a scene
    // names the mixer.
    Write(root / "content/audio/broken.json", R"({"groups": [{"name": "A", "parent": "B"}]})");
    engine::test::Harness h({}, Config());
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "S", "components": [{"type": "AudioSource",
                              "fields": {"output": "mixer:main/SE"}}]}]})"));
    auto* source = h.Get<engine::AudioSource>("S");
    float db = 0;
    // volSE starts at the -6 dB given under "parameters". volMaster has no entry there and adds 0
    // dB, so the whole chain gives 10^(-6/20) = 0.501187.
    ASSERT_TRUE(source->output.mixer->GetFloat("volSE", db));
    EXPECT_EQ(db, -6.0f);
    EXPECT_NEAR(source->output.gain(), 0.501187f, 1e-5f);

    // For a mixer from a file the message gives the file name and a path within that file, not one
    // within the scene.
    std::string messages = AllMessages(h.LoadTextErrors(
        R"({"entities": [{"name": "S", "components": [{"type": "AudioSource", "fields": {"output": "mixer:broken/A"}}]}]})"));
    EXPECT_NE(messages.find("broken.json at /groups/0/parent: parent group 'B' is not listed"), std::string::npos)
        << messages;
}

}  // namespace
