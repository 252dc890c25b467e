// Voices: starting, stopping, advancing in game time, and the gain each one is heard at.
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

// Voices stand in one list in the order they started, and each is described from its source's
// settings at the time of asking. EndOfFrame removes, advances and ends voices before it reports
// to the backend, so a voice that has just ended is not in the report. Start compares the frame
// with the last one reported, to decide when a new voice may begin to advance.
AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime), backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::SetListenerVolume(float volume) {
    if (std::isnan(volume)) return;
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null brings back the null backend, so EndOfFrame can call the backend without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

VoiceId AudioSystem::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale) {
    // Started after this frame's report (between frames, or by a later system): it first sounds in the
    // next frame's report, so that is the frame it must not advance in.
    std::int64_t frame = runtime_.time().frameCount;
    // A voice started in frame 10 before the report is reported at 0 s in frame 10 and advances
    // from frame 11. Started after that report, it gets frame 11, is first reported there at 0 s
    // and advances from frame 12.
    if (frame == lastReportedFrame_) ++frame;
    Voice v{VoiceId{nextSerial_++}, &source, EntityRef(&source.entity()), std::move(clip), oneShot, volumeScale, 0.0,
            frame};
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::StopAll(const AudioSource& source) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; }),
                  voices_.end());
}

void AudioSystem::StopMain(const AudioSource& source) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.source == &source && !v.oneShot; }),
                  voices_.end());
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; });
}

double AudioSystem::MainTime(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.source == &source && !v.oneShot) return v.time;
    return 0;
}

VoiceInfo AudioSystem::Describe(const Voice& v) const {
    const AudioSource& s = *v.source;
    VoiceInfo info;
    info.id = v.id;
    info.clip = v.clip;
    // A mute only brings the gain to 0; the voice keeps its place and its time runs on, so
    // unmuting picks it up further into the clip.
    info.gain = (s.mute ? 0.0f : s.volume()) * v.volumeScale * s.output.gain() * listenerVolume_;
    info.pitch = s.pitch;
    info.loop = !v.oneShot && s.loop;
    info.oneShot = v.oneShot;
    info.time = v.time;
    info.entity = v.entity;
    return info;
}

std::vector<VoiceInfo> AudioSystem::Voices() const {
    std::vector<VoiceInfo> out;
    DescribeVoices(out);
    return out;
}

void AudioSystem::DescribeVoices(std::vector<VoiceInfo>& out) const {
    out.clear();
    for (const Voice& v : voices_)
        if (v.entity) out.push_back(Describe(v));
}

void AudioSystem::EndOfFrame() {
    const Time& t = runtime_.time();
    // A source's entity cannot vanish without stopping it first; this only guards against what slipped by.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.entity; }),
                  voices_.end());
    // While paused, voices neither advance nor end, but the report below still goes out so that
    // the backend learns of the pause.
    if (!paused_) {
        // Compacted in place, in order: this runs every frame.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            // A frame of 0.1 s at pitch 2 moves the voice 0.2 s into its clip. At pitch 0 or below
            // the time stands still, so the voice does not end by itself.
            if (v.startFrame < t.frameCount && v.source->pitch > 0) v.time += t.deltaTimeExact * v.source->pitch;
            double length = v.clip->length();
            // The sum of many frame steps can fall a hair short of the length; without the margin
            // such a voice would last one frame longer.
            if (v.time + Time::kEpsilon >= length) {
                if (v.oneShot || !v.source->loop) continue;  // ended by itself
                // The overshoot is carried into the next round: 0.6 s into a 0.5 s clip becomes
                // 0.1 s. A length of 0 is kept away from fmod, which would return NaN.
                v.time = length > 0 ? std::fmod(v.time, length) : 0.0;
            }
            // Later voices move down into the gaps of ended ones. If the second of three ends, the
            // third moves to index 1, `kept` finishes at 2 and the erase below drops the rest.
            if (kept != i) voices_[kept] = std::move(v);
            ++kept;
        }
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(kept), voices_.end());
    }
    DescribeVoices(described_);
    backend_->Sync(described_, paused_);
    // Voices started from here on, until the frame count changes, are dated to the next frame by
    // Start.
    lastReportedFrame_ = t.frameCount;
}

namespace AudioListener {

float volume(Runtime& runtime) { return runtime.system<AudioSystem>().listenerVolume(); }
void SetVolume(Runtime& runtime, float v) { runtime.system<AudioSystem>().SetListenerVolume(v); }
bool pause(Runtime& runtime) { return runtime.system<AudioSystem>().paused(); }
void SetPause(Runtime& runtime, bool paused) { runtime.system<AudioSystem>().SetPaused(paused); }

}  // namespace AudioListener

}  // namespace engine
