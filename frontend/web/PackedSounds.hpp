// The page carries its sounds as Ogg Vorbis (a fourteenth of the WAV size); the game and its model read
// WAV files. Decoding all of them before the scene took about a fifth of a second of every start, so each
// is decoded on its own time, into NAME.wav of the sounds folder in the page's memory file system, after
// which everything is the desktop's code:
//   - the scene's loader asks only for a clip's header (Header), which the Ogg's own headers give;
//   - after the first frame, Decode works through the sounds a few milliseconds a frame, a sound the game
//     has asked for (Want) before the others, the rest shortest first;
//   - a sound is decoded in steps of one Vorbis frame, so one long sound never holds a frame up at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "frontend/WavFile.hpp"

struct stb_vorbis;

namespace frontend {

class PackedSounds {
public:
    // Every NAME.ogg of `packedDir`, to become `soundsDir`/NAME.wav.
    PackedSounds(std::string packedDir, std::string soundsDir);
    ~PackedSounds();
    PackedSounds(const PackedSounds&) = delete;
    PackedSounds& operator=(const PackedSounds&) = delete;

    // The header `wavPath` has once written (its rate, channels and length), for the scene's loader:
    // from the Ogg while it is packed, from the WAV file otherwise.
    bool Header(const std::string& wavPath, engine::WavInfo& out, std::string& whyNot);

    // Not one of the packed sounds, or decoded and written: the WAV file is there to play.
    bool Ready(const std::string& wavPath) const;
    // One of the packed sounds that cannot be decoded (logged once, with the reason).
    bool Failed(const std::string& wavPath) const;
    // Decoded before the sounds nobody has asked for yet.
    void Want(const std::string& wavPath);

    // Decodes for about `budgetMs` milliseconds (at least one step); true while sounds are left.
    bool Decode(double budgetMs);
    bool done() const { return left_ == 0; }
    int decoded() const { return decoded_; }
    int failed() const { return failed_; }

private:
    struct Sound;
    Sound* Find(const std::string& wavPath) const;
    Sound* Next();
    bool Open(Sound& s);
    void Step(Sound& s);
    void Finish(Sound& s, const std::string& why);

    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;  // by WAV path
    std::vector<Sound*> wanted_;
    int left_ = 0, decoded_ = 0, failed_ = 0;
};

}  // namespace frontend
