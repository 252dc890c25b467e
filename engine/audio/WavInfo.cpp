// The little of a WAV file the model needs: format and data size, from the chunk headers. The sample
// data itself is never read here.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace engine {
namespace {

// Built from the lowest byte up, so the host's byte order does not matter: 44 AC 00 00 (hex) gives
// 44100. The casts keep the top byte's shift out of signed arithmetic.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Returns true as soon as a data chunk follows a valid format chunk; later chunks are not looked
// at. On failure `out` may already hold format fields, so use it only after true.
bool ReadWavInfo(const std::string& path, WavInfo& out, std::string& whyNot) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        whyNot = "no sound file at " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::uint64_t fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    auto fail = [&](std::uint64_t at, const std::string& what) {
        whyNot = path + " at byte " + std::to_string(at) + ": " + what;
        return false;
    };
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return fail(0, "too short for a WAV header");
    if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" || std::string(reinterpret_cast<char*>(head + 8), 4) != "WAVE")
        return fail(0, "not a RIFF/WAVE file");
    std::uint64_t at = 12;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    bool haveFormat = false;
    // Runs while a whole 8-byte chunk header still fits. Offsets are 64-bit, so adding a 32-bit
    // chunk size cannot wrap around and loop back.
    while (at + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return fail(at, "unreadable chunk header");
        std::string id(reinterpret_cast<char*>(chunk), 4);
        std::uint64_t size = U32(chunk + 4);
        std::uint64_t body = at + 8;
        if (id == "fmt ") {
            // Only the first 16 bytes are read; a longer format chunk is fine, since the step to
            // the next chunk goes by its stated size.
            if (size < 16 || body + 16 > fileSize) return fail(at, "format chunk too short");
            unsigned char f[16];
            if (!in.read(reinterpret_cast<char*>(f), 16)) return fail(body, "unreadable format chunk");
            out.channels = U16(f + 2);
            out.frequency = static_cast<int>(U32(f + 4));
            byteRate = U32(f + 8);
            blockAlign = U16(f + 12);
            out.bitsPerSample = U16(f + 14);
            // The block size and frequency are divisors below, so zeros must be refused before any
            // data chunk is measured.
            if (out.channels == 0 || out.frequency == 0 || blockAlign == 0 || byteRate == 0)
                return fail(body, "format chunk with no channels, rate or block size");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail(at, "sound data before the format chunk");
            // Writers that stream leave the size open (0xFFFFFFFF); what the file holds is what plays.
            std::uint64_t bytes = std::min<std::uint64_t>(size, fileSize - body);
            // Whole-number division drops an incomplete last frame: 176402 bytes at 4 bytes a
            // frame give 44100 frames, which is 1 second at 44100 Hz.
            std::uint64_t frames = bytes / blockAlign;
            out.length = static_cast<double>(frames) / out.frequency;
            return true;
        }
        // A chunk at 12 with 5 bytes has its body at 20 and the next header at 26, not 25.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return fail(at, haveFormat ? "no data chunk" : "no format chunk");
}

}  // namespace engine
