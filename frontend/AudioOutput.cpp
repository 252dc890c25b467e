/*
 * Provides an output that takes every call and does nothing, so callers need no separate path for
 * running without sound.
 */
#include "frontend/AudioOutput.hpp"

namespace frontend {

namespace {

class SilentAudio final : public AudioOutput {
public:
    bool audible() const override { return false; }
    // Reports success so that a missing device does not look like a failed clip.
    bool AddClip(const std::string&, const PcmClip&) override { return true; }
    // The default handle has generation 0, which reads as no voice.
    VoiceHandle Play(const std::string&, const VoiceSettings&) override { return {}; }
    void SetGain(VoiceHandle, float) override {}
    void SetPitch(VoiceHandle, float) override {}
    void Stop(VoiceHandle) override {}
    bool IsPlaying(VoiceHandle) const override { return false; }
    void SetListenerGain(float) override {}
    void SetPaused(bool) override {}
    void Update() override {}
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSilentAudio() { return std::make_unique<SilentAudio>(); }

}  // namespace frontend
