// A sound clip: "clip:NAME" names <generated>/sounds/NAME.wav, which the build makes from the content's
// sounds; the model needs only its length, read from the WAV header. Scenes may also define clips inline
// ("assets": {"clip:beep": {"length": 0.5}}) and tests add them by hand.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Asset.hpp"

namespace engine {

class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "clip";

    AudioClip() = default;
    AudioClip(std::string name, double lengthSeconds, std::string wavPath = {})
        : name_(std::move(name)), length_(lengthSeconds), wavPath_(std::move(wavPath)) {}

    const std::string& name() const { return name_; }
    // Seconds of sound at pitch 1.
    double length() const { return length_; }
    // The WAV file the front end plays; empty for clips made in code or inline.
    const std::string& wavPath() const { return wavPath_; }
    int channels = 0;
    int frequency = 0;  // samples per second

private:
    std::string name_;
    double length_ = 0;
    std::string wavPath_;
};

struct WavInfo {
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    double length = 0;  // seconds
};

// Reads the header of a RIFF/WAVE file; false with a reason naming the file and the byte where it broke.
bool ReadWavInfo(const std::string& path, WavInfo& out, std::string& whyNot);

// How "clip:NAME" learns the header of the WAV file it names (AudioSystem::SetClipHeaderReader); the
// default is ReadWavInfo. A front end that writes its WAV files later (the browser page decodes its
// compressed sounds after the first frame) answers from what it has until then.
using ClipHeaderReader = std::function<bool(const std::string& wavPath, WavInfo& out, std::string& whyNot)>;

}  // namespace engine
