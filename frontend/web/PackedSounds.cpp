/*
 * Takes the packed clips one at a time through reading, decoding in memory, WAV encoding and
 * writing. A step that fails leaves a reason text, which is logged and counted, and the loop goes
 * on with the next clip. The folder is listed in full before the first file is removed, so the
 * removals cannot disturb the listing.
 */
#include "frontend/web/PackedSounds.hpp"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/app/Log.hpp"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace frontend {

namespace {

std::vector<std::string> OggNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // The size test leaves out a file named just ".ogg"; "fire.ogg" gives "fire".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0) names.push_back(name.substr(0, name.size() - 4));
    }
    closedir(d);
    return names;
}

bool ReadAll(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that it also happens after a short write; buffered bytes may fail
    // only here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool DecodeOgg(std::string_view bytes, std::string_view file, PcmClip& out, std::string& whyNot) {
    int channels = 0, rate = 0;
    short* samples = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &channels, &rate, &samples);
    // The decoder allocates the samples with malloc; this frees them on both returns.
    std::unique_ptr<short, decltype(&std::free)> owned(samples, &std::free);
    if (frames < 0 || !samples || channels <= 0 || rate <= 0) {
        whyNot = std::string(file) + ": not a readable Ogg Vorbis stream";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    // Frames count per channel: 1000 stereo frames are 2000 interleaved samples.
    out.samples.assign(samples, samples + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return true;
}

UnpackResult UnpackSounds(const std::string& packedDir, const std::string& soundsDir) {
    UnpackResult result;
    for (const std::string& name : OggNames(packedDir)) {
        std::string from = packedDir + "/" + name + ".ogg";
        std::string bytes, why;
        PcmClip clip;
        if (!ReadAll(from, bytes)) why = from + ": unreadable";
        else if (DecodeOgg(bytes, from, clip, why) && !WriteAll(soundsDir + "/" + name + ".wav", EncodeWav(clip)))
            why = soundsDir + "/" + name + ".wav: cannot be written";
        if (why.empty()) {
            ++result.decoded;
        } else {
            ++result.failed;
            engine::Log("sound: " + why);
        }
        // Runs after a failure too, so a second call does not retry that clip.
        std::remove(from.c_str());
    }
    return result;
}

}  // namespace frontend
