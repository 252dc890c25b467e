// Sound through OpenAL (OpenAL Soft on the desktop, the browser's built-in one on the web). Voices are a
// fixed pool of sources, all relative to the listener at its place and without distance falloff: the
// game's sound is not placed in space. A loopback device (OpenAL Soft's extension) renders into memory
// instead of a sound card, which is how tests hear what the game plays.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/AudioOutput.hpp"

namespace frontend {

struct OpenAlOptions {
    bool loopback = false;     // render into memory with Render() (tests)
    int loopbackRate = 48000;  // frames per second of the loopback output
    int voices = 32;
};

class OpenAlOutput final : public AudioOutput {
public:
    // Null (with the reason) when no device can be opened.
    static std::unique_ptr<OpenAlOutput> Open(const OpenAlOptions& options, std::string& whyNot);
    ~OpenAlOutput() override;

    bool audible() const override { return true; }
    bool AddClip(const std::string& name, const PcmClip& clip) override;
    VoiceHandle Play(const std::string& clip, const VoiceSettings& settings) override;
    void SetGain(VoiceHandle voice, float gain) override;
    void SetPitch(VoiceHandle voice, float pitch) override;
    void Stop(VoiceHandle voice) override;
    bool IsPlaying(VoiceHandle voice) const override;
    void SetListenerGain(float gain) override;
    void SetPaused(bool paused) override;
    void Update() override;

    // Loopback only: mixes the next `frames` stereo frames of float samples into `out`.
    bool Render(float* out, int frames);
    int loopbackRate() const { return rate_; }

private:
    struct Device;
    struct Voice {
        unsigned int source = 0;
        std::uint32_t generation = 1;
        bool busy = false;
    };
    OpenAlOutput() = default;
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    unsigned int Buffer(const std::string& clip);

    std::unique_ptr<Device> device_;
    std::vector<Voice> voices_;
    std::map<std::string, unsigned int, std::less<>> buffers_;  // 0 kept for clips that failed, so they log once
    bool paused_ = false;
    int rate_ = 0;
};

// The OpenAL output if a device opens, else silence with one log line.
std::unique_ptr<AudioOutput> OpenAudio();

}  // namespace frontend
