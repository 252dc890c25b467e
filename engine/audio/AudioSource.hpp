// An audio source plays clips on its entity: one main voice (Play, Stop, loop) and any number of
// one-shots (PlayOneShot) on top. What a voice sounds at is worked out every frame from the source as it
// is then (AudioSystem.hpp): volume, mute, pitch and the mixer group it is routed to.
//
// - Play starts the source's clip from its beginning, replacing a main voice that is still playing; with
//   no clip, or while the source is disabled or its entity inactive, it does nothing (PlayOneShot too).
//   The clip a voice plays is fixed when it starts.
// - A voice that does not loop ends by itself once its clip's length has passed (at pitch 1; pitch p
//   plays p times as fast). One-shots never loop.
// - Stop ends the main voice and the one-shots. Disabling the source or deactivating or destroying its
//   entity stops it too; enabling a source with playOnAwake plays it.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class TypeRegistry;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    AudioMixerGroup output;  // none: straight to the listener

    // 0..1; values outside are clamped, so a fade that overshoots stays in range. Tweens drive it.
    float volume() const { return std::clamp(volume_, 0.0f, 1.0f); }
    void SetVolume(float volume);

    void Play();
    void Stop();
    // Plays `clip` once on top of whatever plays, at volume x volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // The same for the clip of that name ("sip" is clip:sip), for scene data that names its sound: the
    // operation "PlayOneShot" of UI events and animation events. A clip that does not load is logged
    // (with the source's entity) and nothing plays.
    void PlayOneShotNamed(const std::string& clipName);
    // True while the main voice or a one-shot plays.
    bool isPlaying() const;
    // Seconds into the main voice's clip; 0 when it is not playing.
    double time() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);

private:
    float volume_ = 1.0f;
};

}  // namespace engine
