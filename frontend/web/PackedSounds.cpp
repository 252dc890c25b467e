/*
 * Turns a folder of Ogg Vorbis files into WAV files a little at a time, on the caller's thread.
 * Each sound starts as Packed and leaves that state once, through Finish, as Ready or Failed;
 * left_ counts those still Packed. Decode repeatedly takes a sound from Next and gives it one
 * Step, which opens the decoder if needed, appends samples and, at the stream's end, writes the
 * WAV. Header answers from the Ogg's bytes before any of this, and Want only changes the order.
 */
#include "frontend/web/PackedSounds.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/app/Log.hpp"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace frontend {

namespace {

// One Vorbis frame holds at most 4096 samples a channel, so a step never truncates one (as the library's
// own decode_memory, whose output this matches sample for sample).
constexpr int kStepFrames = 4096;

bool ReadAll(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it has to
    // be asked before the file is closed.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result counts too, since buffered bytes may fail only when they are flushed there.
    return std::fclose(f) == 0 && ok;
}

// The decoder reads from `bytes` in place and makes no copy, so the string must stay unchanged
// until stb_vorbis_close.
stb_vorbis* OpenVorbis(const std::string& bytes) {
    int error = 0;
    return stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                  &error, nullptr);
}

// Little-endian whatever the machine's own order: the bytes 44 AC 00 00 (hex) give 0xAC44, which
// is 44100.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The clip's header without the decoder's set-up, which unpacks every codebook (the scene's load spent a
// sixth of its time there): the rate and channels from the identification packet at the start of the
// first page, the length from the granule position (samples a channel) of the last page.
struct OggHeader {
    int channels = 0, rate = 0;
    std::uint64_t frames = 0;
};

bool ReadOggHeader(std::string_view bytes, OggHeader& out) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    constexpr std::size_t kPageHeader = 27;
    if (bytes.size() < kPageHeader || bytes.compare(0, 4, "OggS") != 0) return false;
    // Byte 26 is the number of entries in the segment table, one byte each. With a single entry
    // the packet starts at 27 + 1 = 28, the channel count is at 39 and the rate at 40 to 43.
    std::size_t packet = kPageHeader + b[26];  // after the segment table
    if (packet + 16 > bytes.size() || b[packet] != 1 || bytes.compare(packet + 1, 6, "vorbis") != 0) return false;
    out.channels = b[packet + 11];
    out.rate = static_cast<int>(U32(b + packet + 12));
    std::size_t last = bytes.rfind("OggS");
    if (last == std::string_view::npos || last + kPageHeader > bytes.size()) return false;
    out.frames = static_cast<std::uint64_t>(U32(b + last + 6)) | (static_cast<std::uint64_t>(U32(b + last + 10)) << 32);
    // Zero channels or rate would break the length's division in Header. The upper bound also
    // turns away a granule position of all ones, which Ogg uses for a page on which no packet
    // ends.
    return out.channels > 0 && out.rate > 0 && out.frames > 0 && out.frames < (1ull << 40);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

struct PackedSounds::Sound {
    enum class State { Packed, Ready, Failed };
    std::string oggPath, wavPath;
    long long oggSize = 0;           // the order of the background's work: the shortest first
    State state = State::Packed;
    std::string bytes;               // the Ogg, read when first needed, dropped once decoded
    stb_vorbis* vorbis = nullptr;    // open while it is being decoded
    PcmClip pcm;                     // what is decoded so far
    bool haveHeader = false;
    engine::WavInfo header;
};

PackedSounds::PackedSounds(std::string packedDir, std::string soundsDir) {
    mkdir(soundsDir.c_str(), 0755);
    DIR* d = opendir(packedDir.c_str());
    // Without the folder there are no packed sounds: done() is true from the start and Ready
    // answers true for any path.
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string file = e->d_name;
        if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".ogg") != 0) continue;
        auto s = std::make_unique<Sound>();
        s->oggPath = packedDir + "/" + file;
        s->wavPath = soundsDir + "/" + file.substr(0, file.size() - 4) + ".wav";
        struct stat st {};
        // A file whose size cannot be read keeps 0 and so sorts before the others.
        if (stat(s->oggPath.c_str(), &st) == 0) s->oggSize = st.st_size;
        std::string key = s->wavPath;
        sounds_.emplace(std::move(key), std::move(s));
        ++left_;
    }
    closedir(d);
}

PackedSounds::~PackedSounds() {
    for (auto& [path, s] : sounds_)
        if (s->vorbis) stb_vorbis_close(s->vorbis);
}

PackedSounds::Sound* PackedSounds::Find(const std::string& wavPath) const {
    auto it = sounds_.find(wavPath);
    return it == sounds_.end() ? nullptr : it->second.get();
}

bool PackedSounds::Ready(const std::string& wavPath) const {
    const Sound* s = Find(wavPath);
    // An unknown path counts as ready, so that a clip which was never packed goes straight to the
    // real output.
    return !s || s->state == Sound::State::Ready;
}

bool PackedSounds::Failed(const std::string& wavPath) const {
    const Sound* s = Find(wavPath);
    return s && s->state == Sound::State::Failed;
}

bool PackedSounds::Header(const std::string& wavPath, engine::WavInfo& out, std::string& whyNot) {
    Sound* s = Find(wavPath);
    if (!s || s->state == Sound::State::Ready) return engine::ReadWavInfo(wavPath, out, whyNot);
    if (!s->haveHeader) {
        // The bytes read here stay in the sound, so Open need not read the file again. A failure
        // leaves the sound Packed; only the decoding moves it on to Failed.
        if (s->bytes.empty() && !ReadAll(s->oggPath, s->bytes)) {
            whyNot = s->oggPath + ": unreadable";
            return false;
        }
        OggHeader header;
        if (!ReadOggHeader(s->bytes, header)) {
            whyNot = s->oggPath + ": not a readable Ogg Vorbis stream";
            return false;
        }
        // The length is in seconds: 88200 frames at 44100 Hz give 2.0. The 16 bits match the short
        // samples that Step decodes.
        s->header = {.channels = header.channels,
                     .frequency = header.rate,
                     .bitsPerSample = 16,
                     .length = static_cast<double>(header.frames) / header.rate};
        s->haveHeader = true;
    }
    out = s->header;
    return true;
}

void PackedSounds::Want(const std::string& wavPath) {
    Sound* s = Find(wavPath);
    // Each sound is queued at most once. The plain pointers stay valid because the map owns the
    // sounds through unique_ptr and none is removed.
    if (s && s->state == Sound::State::Packed && std::find(wanted_.begin(), wanted_.end(), s) == wanted_.end())
        wanted_.push_back(s);
}

// What the game has asked for, in the order it asked; then the one already begun; then the shortest.
PackedSounds::Sound* PackedSounds::Next() {
    // Finished sounds are dropped from the queue here, not in Finish, so the front is always one
    // that still needs work.
    wanted_.erase(std::remove_if(wanted_.begin(), wanted_.end(), [](Sound* s) { return s->state != Sound::State::Packed; }),
                  wanted_.end());
    if (!wanted_.empty()) return wanted_.front();
    Sound* best = nullptr;
    for (auto& [path, s] : sounds_) {
        if (s->state != Sound::State::Packed) continue;
        // A sound set aside for a wanted one keeps its open decoder and samples, and goes on from
        // there. Finishing it first also lets its memory go sooner.
        if (s->vorbis) return s.get();
        if (!best || s->oggSize < best->oggSize) best = s.get();
    }
    return best;
}

bool PackedSounds::Open(Sound& s) {
    if (s.bytes.empty() && !ReadAll(s.oggPath, s.bytes)) {
        Finish(s, s.oggPath + ": unreadable");
        return false;
    }
    s.vorbis = OpenVorbis(s.bytes);
    if (!s.vorbis) {
        Finish(s, s.oggPath + ": not a readable Ogg Vorbis stream");
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(s.vorbis);
    s.pcm.channels = info.channels;
    s.pcm.sampleRate = static_cast<int>(info.sample_rate);
    return true;
}

void PackedSounds::Step(Sound& s) {
    // When Open fails it has already called Finish, so there is nothing left to do for this sound.
    if (!s.vorbis && !Open(s)) return;
    std::size_t at = s.pcm.samples.size();
    int channels = s.pcm.channels;
    // Make room for a full step, then cut back to what came. In stereo 4096 frames need 8192
    // shorts; a packet of 1024 frames keeps 2048 of them.
    s.pcm.samples.resize(at + static_cast<std::size_t>(kStepFrames) * channels);
    int frames = stb_vorbis_get_frame_short_interleaved(s.vorbis, channels, s.pcm.samples.data() + at, kStepFrames * channels);
    s.pcm.samples.resize(at + static_cast<std::size_t>(frames) * channels);
    // Zero frames means that the stream has nothing more to give, so the WAV is written in this
    // last step.
    if (frames > 0) return;
    if (s.pcm.samples.empty()) Finish(s, s.oggPath + ": not a readable Ogg Vorbis stream");
    else if (!WriteAll(s.wavPath, EncodeWav(s.pcm))) Finish(s, s.wavPath + ": cannot be written");
    else Finish(s, {});
}

// The sound's bytes and samples are let go either way; a failure is logged once and its clip stays silent.
void PackedSounds::Finish(Sound& s, const std::string& why) {
    // Close before the bytes are dropped, since the decoder still points into them.
    if (s.vorbis) stb_vorbis_close(s.vorbis);
    s.vorbis = nullptr;
    s.bytes = {};
    s.pcm = {};
    // The Ogg is deleted after a failure as well; a failed sound is not tried again.
    std::remove(s.oggPath.c_str());
    --left_;
    if (why.empty()) {
        s.state = Sound::State::Ready;
        ++decoded_;
        return;
    }
    s.state = Sound::State::Failed;
    ++failed_;
    engine::Log("sound: " + why);
}

bool PackedSounds::Decode(double budgetMs) {
    auto start = std::chrono::steady_clock::now();
    while (Sound* s = Next()) {
        Step(*s);
        // The time is checked only between steps, so a call can overrun by one: with a 4 ms budget
        // and steps of 1.5 ms it stops after the third, at 4.5 ms.
        if (MillisecondsSince(start) >= budgetMs) break;
    }
    return !done();
}

}  // namespace frontend
