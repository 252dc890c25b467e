// 16-bit mono PCM WAV files: what the game's audio loader reads, and what the check reads back.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Samples in [-1, 1] are rounded to 16 bits; anything outside is clipped. False with a reason on failure.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& whyNot);

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<float> samples;  // first channel, in [-1, 1]
};

// Reads the canonical layout WriteWav makes, skipping chunks it does not know.
bool ReadWav(const std::string& path, WavInfo& out, std::string& whyNot);

}  // namespace soundgen
