/*
 * Plays named clips through a fixed pool of OpenAL sources, called voices here. Play finds or
 * loads the clip's buffer, takes a free voice and hands back its index and generation; later calls
 * go through Find, which rejects a handle once its voice has been given up. Voices are given back
 * by Stop, or by Update when their sound has run out. Buffers are kept by clip name until
 * destruction or replacement. A loopback device is driven by Render instead of by sound hardware.
 */
#include "frontend/OpenAlOutput.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#if defined(__EMSCRIPTEN__)
// The browser's OpenAL has no extensions header and no loopback device (that is for tests on the desktop).
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cstdio>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/app/Log.hpp"

namespace frontend {

namespace {

// While the device is looked for, the sound libraries' own complaints (ALSA's block of "ALSA lib ..."
// lines and OpenAL's "(EE)" when there is no card) go nowhere: the game says in one line of its own
// whether it plays sound. Standard error comes back as it was once the device is open or known missing.
#if !defined(__EMSCRIPTEN__)
class QuietStandardError {
public:
    // Works on the file descriptor, which the libraries' C code writes to, so it affects the whole
    // process while the object lives. The flush first sends earlier text to the real target. If
    // dup or open fails, output is not redirected.
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        // Flushed before the descriptor is put back, so text buffered during the quiet spell goes
        // to /dev/null and does not surface afterwards.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};
#else
// The browser's OpenAL writes nothing of its own to the page's console while it opens.
struct QuietStandardError {};
#endif

}  // namespace

struct OpenAlOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Stays null for an ordinary device, which is how Render knows there is nothing to pull
    // samples from.
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const OpenAlOptions& options, std::string& whyNot) {
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    out->device_ = std::make_unique<Device>();
    Device& d = *out->device_;
    std::vector<ALCint> attributes;
    if (options.loopback) {
#if defined(__EMSCRIPTEN__)
        whyNot = "this OpenAL has no loopback device";
        return nullptr;
#else
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            whyNot = "this OpenAL has no loopback device";
            return nullptr;
        }
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        d.device = open ? open(nullptr) : nullptr;
        // Key and value pairs ended by a 0, as OpenAL reads them. For an ordinary device the list
        // stays empty and a null pointer asks for the defaults.
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY,
                      options.loopbackRate, 0};
        out->rate_ = options.loopbackRate;
#endif
    } else {
        // Lives to the end of this branch, so standard error is back before the caller reports a
        // failure.
        [[maybe_unused]] QuietStandardError quiet;
        d.device = alcOpenDevice(nullptr);
    }
    if (!d.device) {
        whyNot = "no sound device";
        return nullptr;
    }
    d.context = alcCreateContext(d.device, attributes.empty() ? nullptr : attributes.data());
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        whyNot = "the sound device refused a context";
        if (d.context) alcDestroyContext(d.context);
        alcCloseDevice(d.device);
        // Clears the closed handles: the destructor of out runs on return and would otherwise
        // close the device a second time.
        d = {};
        return nullptr;
    }
    // Distance plays no part in loudness. With each source also fixed at the listener's own
    // position below, gain alone sets the level.
    alDistanceModel(AL_NONE);
    for (int i = 0; i < options.voices; ++i) {
        Voice v;
        alGenSources(1, &v.source);
        // The driver may grant fewer sources than asked; the pool is then just smaller.
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
        out->voices_.push_back(v);
    }
    return out;
}

OpenAlOutput::~OpenAlOutput() {
    if (!device_ || !device_->device) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context has to stay current until both are gone.
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [name, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
}

bool OpenAlOutput::AddClip(const std::string& name, const PcmClip& clip) {
    if (clip.samples.empty() || clip.channels < 1 || clip.channels > 2) return false;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so the clip may be freed afterwards. The size is in bytes: 88200
    // stereo samples, counting both channels, make 176400.
    alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    // The earlier buffer goes only once the new upload has succeeded, so a failed replacement
    // leaves the old clip under its name.
    if (auto it = buffers_.find(name); it != buffers_.end() && it->second) alDeleteBuffers(1, &it->second);
    buffers_[name] = buffer;
    return true;
}

unsigned int OpenAlOutput::Buffer(const std::string& clip) {
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    PcmClip pcm;
    std::string why;
    if (!LoadWav(clip, pcm, why) || !AddClip(clip, pcm)) {
        engine::Log("sound: " + (why.empty() ? "cannot play " + clip : why));
        // 0 marks a clip that failed, so later plays return at the lookup without reading the file
        // or logging again. A successful AddClip under the same name replaces it.
        buffers_[clip] = 0;
        return 0;
    }
    return buffers_[clip];
}

OpenAlOutput::Voice* OpenAlOutput::Find(VoiceHandle h) {
    if (!h.valid() || h.index >= voices_.size()) return nullptr;
    Voice& v = voices_[h.index];
    // The generation tells a voice's uses apart. A handle {3, 7} stops matching once voice 3 is
    // stopped and moves to generation 8, even if it is busy with another sound by then.
    return v.busy && v.generation == h.generation ? &v : nullptr;
}

const OpenAlOutput::Voice* OpenAlOutput::Find(VoiceHandle h) const {
    return const_cast<OpenAlOutput*>(this)->Find(h);
}

VoiceHandle OpenAlOutput::Play(const std::string& clip, const VoiceSettings& s) {
    ALuint buffer = Buffer(clip);
    if (!buffer) return {};
    // Frees voices whose sounds have ended, so the search below can take them. If all are still
    // busy the new sound is dropped and no running one is cut off.
    Update();
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.busy; });
    if (it == voices_.end()) return {};
    it->busy = true;
    alSourcei(it->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(it->source, AL_GAIN, std::max(0.0f, s.gain));
    alSourcef(it->source, AL_PITCH, std::clamp(s.pitch, 0.01f, 4.0f));
    alSourcei(it->source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    // Set after the buffer is attached, since the offset is a position within it.
    alSourcef(it->source, AL_SEC_OFFSET, s.offset > 0 ? static_cast<float>(s.offset) : 0.0f);
    alSourcePlay(it->source);
    // Started and then paused, so that the source is in AL_PAUSED, the state SetPaused looks for
    // on resuming.
    if (paused_) alSourcePause(it->source);
    return {static_cast<std::uint32_t>(it - voices_.begin()), it->generation};
}

void OpenAlOutput::SetGain(VoiceHandle h, float gain) {
    if (Voice* v = Find(h)) alSourcef(v->source, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlOutput::SetPitch(VoiceHandle h, float pitch) {
    // OpenAL needs a pitch above zero, hence the lower limit; a request for 6 plays at 4.
    if (Voice* v = Find(h)) alSourcef(v->source, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
}

void OpenAlOutput::Stop(VoiceHandle h) {
    Voice* v = Find(h);
    if (!v) return;
    alSourceStop(v->source);
    // Detached only after the stop, as OpenAL rejects a buffer change on a playing or paused
    // source.
    alSourcei(v->source, AL_BUFFER, 0);
    v->busy = false;
    ++v->generation;
}

bool OpenAlOutput::IsPlaying(VoiceHandle h) const {
    const Voice* v = Find(h);
    if (!v) return false;
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // A paused voice counts as playing, so a pause does not look like the end of a sound.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlOutput::SetListenerGain(float gain) { alListenerf(AL_GAIN, std::max(0.0f, gain)); }

void OpenAlOutput::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (Voice& v : voices_) {
        if (!v.busy) continue;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Only what this pause held goes on; a one-shot that had already ended must not start over.
        if (paused && state == AL_PLAYING) alSourcePause(v.source);
        else if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
    }
}

void OpenAlOutput::Update() {
    for (Voice& v : voices_) {
        if (!v.busy) continue;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Paused and looping voices do not reach AL_STOPPED by themselves, so they keep their
        // place and their handles stay good.
        if (state == AL_STOPPED) {
            alSourcei(v.source, AL_BUFFER, 0);
            v.busy = false;
            ++v.generation;
        }
    }
}

// Works only with a loopback device. Its format is stereo float, so out needs room for frames * 2
// values: 512 frames fill 1024 floats.
bool OpenAlOutput::Render(float* out, int frames) {
    if (!device_ || !device_->render || frames <= 0) return false;
    device_->render(device_->device, out, frames);
    return true;
}

std::unique_ptr<AudioOutput> OpenAudio() {
    std::string why;
    if (auto al = OpenAlOutput::Open({}, why)) return al;
    engine::Log("sound: " + why + "; the game runs silent");
    return MakeSilentAudio();
}

}  // namespace frontend
