// What a sound output is told after every frame: the voices that play and how, and whether the app is
// paused. The front end's backend turns this into real sound; the null backend, the default, keeps the
// last report so that headless runs and tests can see what would be heard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

// Every voice gets a serial number of its own, never reused, so a backend can tell a new voice from an
// old one that was playing the same clip.
struct VoiceId {
    std::uint64_t serial = 0;
    bool operator==(const VoiceId&) const = default;
};

struct VoiceInfo {
    VoiceId id;
    std::shared_ptr<AudioClip> clip;
    float gain = 1;  // source volume x mute x one-shot scale x mixer chain x listener volume
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    double time = 0;  // seconds into the clip
    EntityRef entity; // the source's entity
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Sync(const std::vector<VoiceInfo>& voices, bool paused) = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    void Sync(const std::vector<VoiceInfo>& voices, bool paused) override {
        voices_ = voices;
        paused_ = paused;
        ++syncs_;
    }
    const std::vector<VoiceInfo>& voices() const { return voices_; }
    bool paused() const { return paused_; }
    int syncs() const { return syncs_; }

private:
    std::vector<VoiceInfo> voices_;
    bool paused_ = false;
    int syncs_ = 0;
};

}  // namespace engine
