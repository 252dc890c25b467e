// Sound output as the mixer model drives it: voices that play a clip once or in a loop with a pitch and a
// gain (the effective gain of Gain.hpp: source volume times the group decibels), a listener volume over
// everything, and pausing while the app is paused. Voices are handles with a generation counter, so a
// handle kept after its voice ended (or was reused) is recognised and ignored.
//
// Two outputs exist: OpenAL (OpenAlOutput.hpp) and silence. The silent one is what headless runs and
// machines without a sound device get; it accepts every call and plays nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/WavFile.hpp"

namespace frontend {

struct VoiceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no voice
    bool valid() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    double offset = 0;  // seconds into the clip to start from
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False for the silent output.
    virtual bool audible() const = 0;

    // Clips by name: added from memory, or loaded from a WAV file on first use when the name is a path.
    virtual bool AddClip(const std::string& name, const PcmClip& clip) = 0;
    // A voice for the clip; an invalid handle when the clip cannot be had or every voice is busy.
    virtual VoiceHandle Play(const std::string& clip, const VoiceSettings& settings) = 0;
    virtual void SetGain(VoiceHandle voice, float gain) = 0;
    virtual void SetPitch(VoiceHandle voice, float pitch) = 0;
    virtual void Stop(VoiceHandle voice) = 0;
    virtual bool IsPlaying(VoiceHandle voice) const = 0;
    virtual void SetListenerGain(float gain) = 0;
    // Pausing holds every voice where it is; resuming goes on from there.
    virtual void SetPaused(bool paused) = 0;
    // Once a frame: voices whose one-shot has ended are freed.
    virtual void Update() = 0;
};

std::unique_ptr<AudioOutput> MakeSilentAudio();

}  // namespace frontend
