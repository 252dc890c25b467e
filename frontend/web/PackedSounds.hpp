// The page carries its sounds as Ogg Vorbis (a fourteenth of the WAV size); the game and its model read
// WAV files. Before the scene loads, every NAME.ogg of the packed folder is decoded once into NAME.wav of
// the sounds folder in the page's memory file system, so everything after it is the desktop's code.
#pragma once

#include <string>
#include <string_view>

#include "frontend/WavFile.hpp"

namespace frontend {

// Ogg Vorbis bytes to 16-bit samples; false with a reason naming the file when they cannot be decoded.
bool DecodeOgg(std::string_view bytes, std::string_view file, PcmClip& out, std::string& whyNot);

struct UnpackResult {
    int decoded = 0;
    int failed = 0;  // each one logged with its reason; the game then reports those clips as missing
};

// Decodes every *.ogg in `packedDir` to `soundsDir`/NAME.wav and removes the Ogg file, whose bytes are no
// longer needed. Writes nothing for a file it cannot decode.
UnpackResult UnpackSounds(const std::string& packedDir, const std::string& soundsDir);

}  // namespace frontend
