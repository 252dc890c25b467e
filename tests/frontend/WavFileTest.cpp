/*
 * Feeds the WAV reader bytes made by its own encoder, either untouched or patched in place. The
 * patches count on a 44-byte header with the data chunk starting at byte 36, so a change to the
 * encoder's layout moves their offsets.
 */
#include <gtest/gtest.h>

#include "frontend/WavFile.hpp"

TEST(WavFile, SixteenBitRoundTripsAndEightBitIsWidened) {
    frontend::PcmClip clip;
    clip.channels = 2;
    clip.sampleRate = 22050;
    clip.samples = {0, 1000, -1000, 32767, -32768, 5};
    frontend::PcmClip back;
    std::string why;
    ASSERT_TRUE(frontend::ParseWav(frontend::EncodeWav(clip), "a.wav", back, why)) << why;
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.samples, clip.samples);
    // Six interleaved samples over two channels make three frames.
    EXPECT_NEAR(back.seconds(), 3.0 / 22050, 1e-12);

    // An 8-bit file: the same header with 8 bits and unsigned samples around 128.
    std::string b = frontend::EncodeWav({1, 8000, {}});
    b[34] = 8;                     // bits per sample
    // The explicit length keeps the final zero byte, which would otherwise end the string.
    b += std::string("\x80\xFF\x00", 3);
    b[40] = 3;                     // data size
    frontend::PcmClip eight;
    ASSERT_TRUE(frontend::ParseWav(b, "b.wav", eight, why)) << why;
    // Each byte becomes (value - 128) * 256, so 0xFF gives 32512 and 0x00 gives -32768.
    EXPECT_EQ(eight.samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256}));
}

TEST(WavFile, BrokenFilesNameTheFileAndThePlace) {
    frontend::PcmClip out;
    std::string why;
    EXPECT_FALSE(frontend::ParseWav("not a sound", "x.wav", out, why));
    EXPECT_EQ(why, "x.wav at byte 0: not a RIFF/WAVE file");

    std::string cut = frontend::EncodeWav({1, 8000, {1, 2, 3, 4}});
    // Four samples take 8 bytes and 5 remain; the error points at the chunk's start.
    cut.resize(cut.size() - 3);  // the data chunk promises more than is there
    EXPECT_FALSE(frontend::ParseWav(cut, "cut.wav", out, why));
    EXPECT_EQ(why, "cut.wav at byte 36: chunk 'data' runs past the end of the file");

    std::string mono = frontend::EncodeWav({1, 8000, {1}});
    mono[22] = 6;  // six channels
    EXPECT_FALSE(frontend::ParseWav(mono, "six.wav", out, why));
    EXPECT_EQ(why, "six.wav at byte 22: only mono and stereo are supported");
}
