// WAV clips as the sound generator writes them: RIFF/WAVE with PCM of 8 or 16 bits (or 32-bit float),
// one or two channels, any rate. Everything is turned into 16-bit samples, which is what OpenAL takes on
// every platform. A broken file gives a reason naming the file and the place, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct PcmClip {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // interleaved
    double seconds() const {
        return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0;
    }
};

bool ParseWav(std::string_view bytes, std::string_view file, PcmClip& out, std::string& whyNot);
bool LoadWav(const std::string& path, PcmClip& out, std::string& whyNot);
// 16-bit PCM WAV bytes (tests and tools that make clips).
std::string EncodeWav(const PcmClip& clip);

}  // namespace frontend
