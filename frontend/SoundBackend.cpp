/*
 * Mirrors the model's voices onto an audio output by comparing each report with a map keyed by
 * voice serial. Sync clears the seen marks, sets them again while it starts or updates the
 * reported voices, then stops and erases the entries left unmarked.
 */
#include "frontend/SoundBackend.hpp"

#include "engine/app/Log.hpp"

namespace frontend {

SoundBackend::SoundBackend(std::shared_ptr<AudioOutput> output) : output_(std::move(output)) {
    output_->SetListenerGain(1);
}

void SoundBackend::Start(const engine::VoiceInfo& voice) {
    Held h;
    h.gain = voice.gain;
    h.pitch = voice.pitch;
    h.seen = true;
    // The conditional yields a temporary string, which the reference keeps alive until Start
    // returns.
    const std::string& file = voice.clip ? voice.clip->wavPath() : std::string();
    if (file.empty()) {
        std::string name = voice.clip ? voice.clip->name() : std::string("(none)");
        if (silentClips_.insert(name).second) engine::Log("sound: the clip \"" + name + "\" has no sound file; it plays silent");
    } else {
        // An invalid handle (the file cannot be read, every voice busy) is kept too: the voice is not
        // started late in some later frame.
        h.handle = output_->Play(file, {.gain = voice.gain, .pitch = voice.pitch, .loop = voice.loop, .offset = voice.time});
    }
    // Stored for a silent clip as well, so the next Sync finds the serial and does not start the
    // voice again.
    held_[voice.id.serial] = h;
}

void SoundBackend::Sync(const std::vector<engine::VoiceInfo>& voices, bool paused) {
    output_->SetPaused(paused);
    for (auto& [serial, h] : held_) h.seen = false;
    for (const engine::VoiceInfo& v : voices) {
        auto it = held_.find(v.id.serial);
        if (it == held_.end()) {
            Start(v);
            continue;
        }
        Held& h = it->second;
        h.seen = true;
        if (v.gain != h.gain) output_->SetGain(h.handle, h.gain = v.gain);
        if (v.pitch != h.pitch) output_->SetPitch(h.handle, h.pitch = v.pitch);
    }
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // Stop comes before erase because the handle lives in the entry.
        output_->Stop(it->second.handle);
        it = held_.erase(it);
    }
}

int SoundBackend::heldVoices() const {
    int n = 0;
    for (const auto& [serial, h] : held_) n += h.handle.valid() && output_->IsPlaying(h.handle);
    return n;
}

}  // namespace frontend
