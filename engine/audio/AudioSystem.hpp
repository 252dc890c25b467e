// The voices that play, the listener volume and the pause flag. After LateUpdate of every frame
// (EndOfFrame), while not paused:
//   - voices that started before this frame advance by the frame's step times their pitch (a pitch of 0
//     or below holds them); a voice is first reported at time 0, in the frame it started in (or, when it
//     started between frames, in the next one);
//   - a voice whose clip does not loop ends once its time reaches the clip's length; a loop wraps;
// then the backend is told what plays.
//
// A voice's gain = source volume (0 when muted) x one-shot scale x 10^(dB/20) of its mixer group and of
// each group above it x the listener volume.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

class AudioSource;

class AudioSystem : public System {
public:
    static constexpr const char* kName = "AudioSystem";
    explicit AudioSystem(Runtime& runtime);

    // The master listener volume, 0..1 (values outside are clamped, non-numbers ignored).
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    // The front end pauses sound while the app is in the background.
    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // Reads the header of every clip file loaded from now on; empty: ReadWavInfo.
    void SetClipHeaderReader(ClipHeaderReader reader) { clipHeaderReader_ = std::move(reader); }
    bool ReadClipHeader(const std::string& wavPath, WavInfo& out, std::string& whyNot) const {
        return clipHeaderReader_ ? clipHeaderReader_(wavPath, out, whyNot) : ReadWavInfo(wavPath, out, whyNot);
    }

    // The voices that play now, in the order they started.
    std::vector<VoiceInfo> Voices() const;

    // Called by AudioSource.
    VoiceId Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale);
    void StopAll(const AudioSource& source);
    void StopMain(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    double MainTime(const AudioSource& source) const;

    void EndOfFrame() override;

private:
    struct Voice {
        VoiceId id;
        const AudioSource* source;
        EntityRef entity;
        std::shared_ptr<AudioClip> clip;
        bool oneShot;
        float volumeScale;
        double time;
        std::int64_t startFrame;
    };
    VoiceInfo Describe(const Voice& v) const;
    void DescribeVoices(std::vector<VoiceInfo>& out) const;

    Runtime& runtime_;
    std::vector<Voice> voices_;
    std::vector<VoiceInfo> described_;  // what the backend is told each frame, kept to save allocating
    std::unique_ptr<AudioBackend> backend_;
    ClipHeaderReader clipHeaderReader_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    std::uint64_t nextSerial_ = 1;
    std::int64_t lastReportedFrame_ = -1;
};

// The listener's master volume and pause flag, as the game names them.
namespace AudioListener {
float volume(Runtime& runtime);
void SetVolume(Runtime& runtime, float volume);
bool pause(Runtime& runtime);
void SetPause(Runtime& runtime, bool paused);
}  // namespace AudioListener

// Registers the audio component types; InstallAudio adds the audio system and the "clip" and "mixer" asset
// kinds to a runtime.
void RegisterAudioTypes(TypeRegistry& registry);
void InstallAudio(Runtime& runtime);

}  // namespace engine
