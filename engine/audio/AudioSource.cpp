// Audio sources hand their voices to the audio system, which owns them.
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/Log.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

// The source keeps no voices itself: its methods reach the runtime's audio system and start, stop
// or look up voices by the source's address. Playing goes through system, which makes the audio
// system if there is none yet, while stopping and asking go through findSystem and treat a missing
// one as nothing playing. Enabling and disabling the component lead to the same Play and Stop.
void AudioSource::SetVolume(float volume) {
    // std::clamp would let a NaN through, and it would then spoil the gain of the source's voices.
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    // A source that is switched off stays silent: nothing would stop the voice until it is switched on.
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem& audio = runtime().system<AudioSystem>();
    // This must come before Start, because it removes every main voice of the source and would
    // take the new one as well. One-shots play on.
    audio.StopMain(*this);
    audio.Start(*this, clip, false, 1.0f);
}

void AudioSource::Stop() {
    if (auto* audio = runtime().findSystem<AudioSystem>()) audio->StopAll(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // A NaN or negative scale becomes 0: the voice still starts and counts as playing until its
    // clip ends, but is not heard. There is no upper limit.
    runtime().system<AudioSystem>().Start(*this, oneShot, true, std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale));
}

void AudioSource::PlayOneShotNamed(const std::string& clipName) {
    std::string why;
    auto named = std::dynamic_pointer_cast<AudioClip>(runtime().resources().Load(AudioClip::kAssetKind, clipName, why));
    if (!named) {
        Log("audio: " + entity().name() + " has no clip '" + clipName + "' to play: " + why);
        return;
    }
    PlayOneShot(named);
}

bool AudioSource::isPlaying() const {
    auto* audio = runtime().findSystem<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

double AudioSource::time() const {
    auto* audio = runtime().findSystem<AudioSystem>();
    return audio ? audio->MainTime(*this) : 0.0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Register(TypeRegistry& registry) {
    registry.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("output", &AudioSource::output)
        .Property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("PlayOneShot", &AudioSource::PlayOneShotNamed);
}

}  // namespace engine
