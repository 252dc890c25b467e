// The page's sound output: the OpenAL one, in front of which a voice whose sound is still packed waits
// instead of being lost. Play of such a sound hands out a voice that counts as playing, asks for its sound
// first (PackedSounds::Want) and takes the model's gain and pitch meanwhile; once a frame, Update decodes
// for a few milliseconds (more while a voice waits) and starts every waiting voice whose WAV file is now
// written, late by the decode, from where the model asked it to start. A sound that cannot be decoded
// plays nothing, as a missing WAV file does on the desktop. Nothing is decoded before StartDecoding (the
// page calls it after the first frame, which then is not held up by it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/AudioOutput.hpp"
#include "frontend/web/PackedSounds.hpp"

namespace frontend {

struct PackedDecodeBudget {
    double idleMs = 4;      // a frame's decoding while no voice waits
    double waitingMs = 12;  // while one does (a 30 fps frame has 33 ms)
};

class PackedSoundOutput final : public AudioOutput {
public:
    PackedSoundOutput(std::shared_ptr<AudioOutput> output, std::shared_ptr<PackedSounds> sounds, PackedDecodeBudget budget = {});

    void StartDecoding() { decoding_ = true; }
    // Voices that had to wait for their sound and were then started.
    int startedLate() const { return startedLate_; }
    // Of those, the ones that still play (a loop asked for at the start plays on).
    int lateStillPlaying() const;
    int waiting() const;

    bool audible() const override { return output_->audible(); }
    bool AddClip(const std::string& name, const PcmClip& clip) override { return output_->AddClip(name, clip); }
    VoiceHandle Play(const std::string& clip, const VoiceSettings& settings) override;
    void SetGain(VoiceHandle voice, float gain) override;
    void SetPitch(VoiceHandle voice, float pitch) override;
    void Stop(VoiceHandle voice) override;
    bool IsPlaying(VoiceHandle voice) const override;
    void SetListenerGain(float gain) override { output_->SetListenerGain(gain); }
    void SetPaused(bool paused) override { output_->SetPaused(paused); }
    void Update() override;

private:
    struct Voice {
        std::uint32_t generation = 1;
        bool busy = false;
        bool waiting = false;
        bool late = false;
        std::string clip;          // while waiting
        VoiceSettings settings;    // while waiting
        VoiceHandle played;        // the output's voice once started
    };
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    VoiceHandle Take();
    void Free(Voice& v);
    void StartWaiting();

    std::shared_ptr<AudioOutput> output_;
    std::shared_ptr<PackedSounds> sounds_;
    PackedDecodeBudget budget_;
    std::vector<Voice> voices_;
    bool decoding_ = false;
    int startedLate_ = 0;
};

}  // namespace frontend
