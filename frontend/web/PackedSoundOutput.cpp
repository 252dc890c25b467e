/*
 * Stands between the game and the real output and keeps a voice table of its own, so that a handle
 * given out for a sound still packed stays good once the sound starts. Play either passes straight
 * through or parks the clip and settings in a slot. Update, meant to run once a frame, frees ended
 * voices, lets PackedSounds decode, then has StartWaiting turn parked slots into real voices.
 * Calls that take a handle go through Find, which ignores stale ones.
 */
#include "frontend/web/PackedSoundOutput.hpp"

namespace frontend {

PackedSoundOutput::PackedSoundOutput(std::shared_ptr<AudioOutput> output, std::shared_ptr<PackedSounds> sounds,
                                     PackedDecodeBudget budget)
    : output_(std::move(output)), sounds_(std::move(sounds)), budget_(budget) {}

PackedSoundOutput::Voice* PackedSoundOutput::Find(VoiceHandle h) {
    // The generation tells a reused slot from its former voice: after slot 0 is freed its
    // generation goes from 1 to 2, and an old handle {0, 1} finds nothing.
    if (!h.valid() || h.index >= voices_.size()) return nullptr;
    Voice& v = voices_[h.index];
    return v.busy && v.generation == h.generation ? &v : nullptr;
}

const PackedSoundOutput::Voice* PackedSoundOutput::Find(VoiceHandle h) const {
    return const_cast<PackedSoundOutput*>(this)->Find(h);
}

VoiceHandle PackedSoundOutput::Take() {
    std::size_t i = 0;
    while (i < voices_.size() && voices_[i].busy) ++i;
    // Growing may move the table, so a Voice pointer or reference taken before Take must not be
    // used after it.
    if (i == voices_.size()) voices_.emplace_back();
    voices_[i].busy = true;
    return {static_cast<std::uint32_t>(i), voices_[i].generation};
}

void PackedSoundOutput::Free(Voice& v) {
    std::uint32_t generation = v.generation + 1;
    v = Voice{};
    v.generation = generation;
}

VoiceHandle PackedSoundOutput::Play(const std::string& clip, const VoiceSettings& settings) {
    // A failed sound must not get a waiting slot: once all sounds are done, Update returns before
    // StartWaiting and nothing would free it.
    if (sounds_->Failed(clip)) return {};
    if (sounds_->Ready(clip)) {
        VoiceHandle played = output_->Play(clip, settings);
        if (!played.valid()) return {};
        VoiceHandle h = Take();
        voices_[h.index].played = played;
        return h;
    }
    sounds_->Want(clip);
    VoiceHandle h = Take();
    Voice& v = voices_[h.index];
    v.waiting = true;
    v.clip = clip;
    v.settings = settings;
    return h;
}

void PackedSoundOutput::SetGain(VoiceHandle h, float gain) {
    Voice* v = Find(h);
    if (!v) return;
    // No output voice exists yet; the value kept here is what StartWaiting passes to Play.
    if (v->waiting) v->settings.gain = gain;
    else output_->SetGain(v->played, gain);
}

void PackedSoundOutput::SetPitch(VoiceHandle h, float pitch) {
    Voice* v = Find(h);
    if (!v) return;
    if (v->waiting) v->settings.pitch = pitch;
    else output_->SetPitch(v->played, pitch);
}

void PackedSoundOutput::Stop(VoiceHandle h) {
    Voice* v = Find(h);
    if (!v) return;
    if (!v->waiting) output_->Stop(v->played);
    Free(*v);
}

bool PackedSoundOutput::IsPlaying(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v && (v->waiting || output_->IsPlaying(v->played));
}

int PackedSoundOutput::waiting() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.busy && v.waiting;
    return n;
}

int PackedSoundOutput::lateStillPlaying() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.busy && v.late && !v.waiting && output_->IsPlaying(v.played);
    return n;
}

void PackedSoundOutput::StartWaiting() {
    for (Voice& v : voices_) {
        if (!v.busy || !v.waiting) continue;
        if (sounds_->Failed(v.clip)) {
            Free(v);  // its reason is in the log; the model's voice plays silent
            continue;
        }
        if (!sounds_->Ready(v.clip)) continue;
        v.waiting = false;
        v.late = true;
        // The slot and its generation stay the same, so the caller's handle now reaches the
        // output's voice.
        v.played = output_->Play(v.clip, v.settings);
        v.clip.clear();
        ++startedLate_;
    }
}

void PackedSoundOutput::Update() {
    output_->Update();
    // Voices whose one-shot has ended give their place back.
    for (Voice& v : voices_)
        if (v.busy && !v.waiting && !output_->IsPlaying(v.played)) Free(v);
    // Stopping at done() strands no voice, because the call that decodes the last sound still runs
    // StartWaiting below.
    if (!decoding_ || sounds_->done()) return;
    sounds_->Decode(waiting() > 0 ? budget_.waitingMs : budget_.idleMs);
    StartWaiting();
}

}  // namespace frontend
