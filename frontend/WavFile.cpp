/*
 * Turns WAV bytes into interleaved 16-bit samples and back. LoadWav reads a whole file into memory
 * and hands it to ParseWav, which walks the chunks in file order, takes the sample layout from the
 * format chunk and converts the first data chunk it meets. Failures return false with the reason
 * in whyNot, and the clip is filled only once the data chunk has been accepted. EncodeWav goes the
 * other way and writes a minimal header with the samples behind it.
 */
#include "frontend/WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace frontend {

namespace {

// Little-endian, and the caller must have checked that four bytes exist at `at`. The cast through
// unsigned char keeps bytes from 0x80 up from being sign-extended: 44 AC 00 00 gives 68 + 172 *
// 256 = 44100.
std::uint32_t U32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t k) { return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at + k])); };
    return static_cast<std::uint16_t>(u(0) | (u(1) << 8));
}
void Put32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

}  // namespace

bool ParseWav(std::string_view b, std::string_view file, PcmClip& out, std::string& whyNot) {
    auto fail = [&](std::size_t at, const std::string& what) {
        whyNot = std::string(file) + " at byte " + std::to_string(at) + ": " + what;
        return false;
    };
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return fail(0, "not a RIFF/WAVE file");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        std::uint32_t size = U32(b, at + 4);
        std::size_t body = at + 8;
        // Compared by subtraction, since body + size could wrap where size_t has 32 bits; the loop
        // condition keeps body within b.size().
        if (size > b.size() - body) return fail(at, "chunk '" + std::string(id) + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail(at, "format chunk too short");
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            bits = U16(b, body + 14);
            // The sub-format sits at offset 24, so a chunk of at least 26 bytes is needed to read
            // it.
            if (format == 0xFFFE && size >= 26) format = U16(b, body + 24);  // extensible: the sub-format
            bool ok = (format == 1 && (bits == 8 || bits == 16)) || (format == 3 && bits == 32);
            if (!ok) return fail(body, "only 8/16-bit PCM and 32-bit float are supported");
            if (channels < 1 || channels > 2) return fail(body + 2, "only mono and stereo are supported");
            if (rate < 1000 || rate > 384000) return fail(body + 4, "sample rate out of range");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail(at, "data before the format chunk");
            std::size_t bytesPer = bits / 8;
            // Rounds down to whole frames: 11 bytes of 16-bit stereo give 5 samples, then 2
            // frames, so 4 samples. Neither divisor can be zero, because haveFormat is set only
            // after bits and channels have passed their checks.
            std::size_t count = size / bytesPer / channels * channels;
            out.channels = channels;
            out.sampleRate = static_cast<int>(rate);
            out.samples.resize(count);
            for (std::size_t k = 0; k < count; ++k) {
                std::size_t p = body + k * bytesPer;
                if (bits == 8) {
                    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768 and 255
                    // becomes 32512.
                    out.samples[k] = static_cast<std::int16_t>((static_cast<unsigned char>(b[p]) - 128) * 256);
                } else if (bits == 16) {
                    out.samples[k] = static_cast<std::int16_t>(U16(b, p));
                } else {
                    std::uint32_t u = U32(b, p);
                    float f;
                    std::memcpy(&f, &u, sizeof f);
                    // clamp lets NaN through and lround has no defined result for it, so it
                    // becomes silence, as do the infinities.
                    if (!std::isfinite(f)) f = 0;
                    out.samples[k] = static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
                }
            }
            return true;
        }
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    return fail(at, haveFormat ? "no data chunk" : "no format chunk");
}

bool LoadWav(const std::string& path, PcmClip& out, std::string& whyNot) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        whyNot = "cannot open the sound " + path;
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWav(bytes, path, out, whyNot);
}

std::string EncodeWav(const PcmClip& clip) {
    std::string s = "RIFF";
    auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 100 samples the field holds 236 and the output is 244
    // bytes long. The data size is even, so no padding byte is due.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<std::uint16_t>(clip.channels));
    Put32(s, static_cast<std::uint32_t>(clip.sampleRate));
    Put32(s, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    Put16(s, static_cast<std::uint16_t>(clip.channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (std::int16_t v : clip.samples) Put16(s, static_cast<std::uint16_t>(v));
    return s;
}

}  // namespace frontend
