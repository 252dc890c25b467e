// Little-endian by hand, so the files are the same whatever machine builds them.
#include "Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace soundgen {
namespace {

// Turns float samples into a 16-bit mono PCM WAV file and reads such files back. The writer builds
// the whole file in one string, low byte first, then writes it in a single call. The reader loads
// the whole file and walks its chunks until it has decoded the first data chunk. Both return false
// and put the reason in whyNot when they fail.
void Put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}
// Goes through uint8_t because plain char may be signed, and a byte such as 0xff would otherwise
// smear ones over the high bits. There is no bounds check here, so callers make sure the bytes
// exist.
uint32_t Get16(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8);
}
uint32_t Get32(const std::string& s, size_t at) { return Get16(s, at) | (Get16(s, at + 2) << 16); }

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& whyNot) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples. 100 samples give 236 in a 244-byte file.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps loud mixes from wrapping round in 16 bits; -1 becomes -32767, so
        // the scale is symmetric.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        whyNot = "cannot open " + path + " for writing";
        return false;
    }
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        whyNot = "cannot write " + path;
        return false;
    }
    return true;
}

// Failing partway can leave the format fields of `out` already overwritten.
bool ReadWav(const std::string& path, WavInfo& out, std::string& whyNot) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        whyNot = "cannot open " + path;
        return false;
    }
    std::string s((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        whyNot = path + ": not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const size_t size = Get32(s, at + 4);
        const size_t body = at + 8;
        if (body + size > s.size()) {
            whyNot = path + ": chunk '" + id + "' at byte " + std::to_string(at) + " runs past the end";
            return false;
        }
        if (id == "fmt " && size >= 16) {
            if (Get16(s, body) != 1) {
                whyNot = path + ": not PCM";
                return false;
            }
            out.channels = static_cast<int>(Get16(s, body + 2));
            out.sampleRate = static_cast<int>(Get32(s, body + 4));
            out.bitsPerSample = static_cast<int>(Get16(s, body + 14));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || out.bitsPerSample != 16 || out.channels < 1) {
                whyNot = path + ": data before a 16-bit format chunk";
                return false;
            }
            const size_t frame = 2 * static_cast<size_t>(out.channels);
            out.samples.clear();
            // Steps by whole frames but reads just the first channel; a trailing partial frame is
            // dropped.
            for (size_t i = 0; i + frame <= size; i += frame) {
                out.samples.push_back(static_cast<float>(static_cast<int16_t>(Get16(s, body + i))) / 32767.0f);
            }
            return true;
        }
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next header at 26.
        at = body + size + (size & 1);
    }
    whyNot = path + ": no data chunk";
    return false;
}

}  // namespace soundgen
