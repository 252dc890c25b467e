// The audio model's voices played through a sound output: the engine's AudioSystem reports, after every
// frame, which voices play and how (engine/audio/AudioBackend.hpp); this backend keeps one output voice
// for each of them.
//   - A voice the model has not reported before starts its clip's WAV file (the one the build made)
//     with the model's gain, pitch and loop flag, at the model's time in the clip.
//   - A voice reported again takes the model's gain and pitch whenever they changed (fades, the mixer's
//     decibels, the listener volume: the model's gain already holds all of them, so the output's own
//     listener gain stays at 1).
//   - A voice the model no longer reports (stopped, or a one-shot that ended) is stopped.
//   - The model's pause flag pauses and resumes every voice where it is.
// A clip without a WAV file (defined inline in a scene) plays silent and is logged once.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "frontend/AudioOutput.hpp"

namespace frontend {

class SoundBackend final : public engine::AudioBackend {
public:
    explicit SoundBackend(std::shared_ptr<AudioOutput> output);

    void Sync(const std::vector<engine::VoiceInfo>& voices, bool paused) override;
    // The model's voices that hold an output voice now.
    int heldVoices() const;

private:
    struct Held {
        VoiceHandle handle;
        float gain = 1, pitch = 1;
        bool seen = false;
    };
    void Start(const engine::VoiceInfo& voice);

    std::shared_ptr<AudioOutput> output_;
    std::unordered_map<std::uint64_t, Held> held_;  // by the model's voice serial
    std::set<std::string, std::less<>> silentClips_;
};

}  // namespace frontend
