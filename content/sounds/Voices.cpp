// The recipes of the fire, the rain, the water, the steps, the UI blips and the music. Textures are
// noise shaped by filters plus many tiny events scattered by the seed; music is notes from Music.hpp.
#include "Voices.hpp"

#include <cmath>
#include <functional>
#include <map>

#include "Music.hpp"

namespace soundgen {
namespace {

float Seconds(const Buffer& buf) { return static_cast<float>(buf.size()) / kSampleRate; }
long At(float seconds) { return std::lround(seconds * kSampleRate); }

// A slow swell with a whole number of cycles in the loop, so it meets itself at the seam.
float Swell(const Buffer& buf, size_t i, int cycles, float phase) {
    return std::sin(kTwoPi * (static_cast<float>(cycles) * static_cast<float>(i) / static_cast<float>(buf.size()) + phase));
}

// A decaying burst of noise through a band: the grain of crackles, drops and steps.
void Burst(Buffer& buf, Rng& rng, long start, float seconds, float decay, float hz, float q, float gain) {
    Biquad band = Biquad::Bandpass(hz, q);
    long n = At(seconds);
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        buf.Add(start + i, gain * band.Process(rng.Signed()) * std::exp(-t / decay));
    }
}

// A sine that glides from `fromHz` to `toHz` and dies away: water drops and bubbles.
void Chirp(Buffer& buf, long start, float seconds, float fromHz, float toHz, float decay, float gain) {
    long n = At(seconds);
    float phase = 0;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float hz = fromHz + (toHz - fromHz) * (t / seconds);
        phase += kTwoPi * hz / kSampleRate;
        float env = std::min(1.0f, t / 0.001f) * std::exp(-t / decay);
        buf.Add(start + i, gain * std::sin(phase) * env);
    }
}

void NoiseBed(Buffer& bed, Rng& rng) {
    for (float& s : bed.samples) s = rng.Signed();
}

void Fire(Buffer& buf, Rng& rng) {
    Buffer rumble(Seconds(buf), true), hiss(Seconds(buf), true);
    NoiseBed(rumble, rng);
    NoiseBed(hiss, rng);
    Biquad low = Biquad::Lowpass(380.0f), low2 = Biquad::Lowpass(380.0f);
    FilterInPlace(rumble, [&](float x) { return low2.Process(low.Process(x)); });
    Biquad band = Biquad::Bandpass(2600.0f, 0.6f);
    FilterInPlace(hiss, [&](float x) { return band.Process(x); });
    for (size_t i = 0; i < buf.size(); ++i) {
        float breathe = 0.8f + 0.2f * Swell(buf, i, 3, 0.1f) * Swell(buf, i, 7, 0.35f);
        buf.samples[i] += 0.55f * rumble.samples[i] * breathe + 0.05f * hiss.samples[i] * breathe;
    }
    // Crackles: mostly faint ticks, now and then a sharp snap; the cube keeps the big ones rare.
    const int crackles = static_cast<int>(16 * Seconds(buf));
    for (int c = 0; c < crackles; ++c) {
        float r = rng.Uniform();
        Burst(buf, rng, rng.Below(static_cast<int>(buf.size())), 0.008f, rng.Range(0.0004f, 0.0016f),
              rng.Range(1800, 6000), 0.9f, 0.15f + 1.4f * r * r * r);
    }
    // Pops of sap in the wood: lower, rounder, about one a second.
    const int pops = static_cast<int>(1.2f * Seconds(buf));
    for (int p = 0; p < pops; ++p) {
        Burst(buf, rng, rng.Below(static_cast<int>(buf.size())), 0.03f, rng.Range(0.003f, 0.008f),
              rng.Range(700, 1400), 1.5f, rng.Range(0.8f, 2.0f));
    }
}

void Rain(Buffer& buf, Rng& rng) {
    Buffer wash(Seconds(buf), true), deep(Seconds(buf), true);
    NoiseBed(wash, rng);
    NoiseBed(deep, rng);
    Biquad hp = Biquad::Highpass(900.0f), lp = Biquad::Lowpass(6500.0f);
    FilterInPlace(wash, [&](float x) { return lp.Process(hp.Process(x)); });
    Biquad low = Biquad::Lowpass(300.0f);
    FilterInPlace(deep, [&](float x) { return low.Process(x); });
    for (size_t i = 0; i < buf.size(); ++i) {
        float gust = 0.85f + 0.15f * Swell(buf, i, 2, 0.0f);
        buf.samples[i] += gust * (0.22f * wash.samples[i] + 0.5f * deep.samples[i]);
    }
    const int drops = static_cast<int>(70 * Seconds(buf));
    for (int d = 0; d < drops; ++d) {
        float hz = rng.Range(1800, 5200);
        Chirp(buf, rng.Below(static_cast<int>(buf.size())), 0.02f, hz, hz * 0.8f, rng.Range(0.002f, 0.006f),
              rng.Range(0.03f, 0.18f));
    }
    // A few fat drops on the leaves by the fire.
    const int plips = static_cast<int>(3 * Seconds(buf));
    for (int p = 0; p < plips; ++p) {
        float hz = rng.Range(900, 1500);
        Chirp(buf, rng.Below(static_cast<int>(buf.size())), 0.05f, hz, hz * 1.5f, 0.012f, rng.Range(0.15f, 0.3f));
    }
}

void Splash(Buffer& buf, Rng& rng) {
    Biquad band = Biquad::Bandpass(2500.0f, 0.8f);
    const long n = static_cast<long>(buf.size());
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        band.Retune(2500.0f * std::exp(-t * 3.0f) + 450.0f, 0.8f, 2);
        float env = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.16f);
        buf.Add(i, 1.6f * band.Process(rng.Signed()) * env);
        buf.Add(i, 0.5f * std::sin(kTwoPi * 110.0f * t) * std::exp(-t / 0.04f));  // the float hitting the water
    }
    for (int b = 0; b < 7; ++b) {
        float hz = rng.Range(500, 900);
        Chirp(buf, At(rng.Range(0.08f, 0.55f)), 0.05f, hz, hz * 2.0f, 0.015f, rng.Range(0.1f, 0.25f));
    }
}

void Catch(Buffer& buf, Rng& rng) {
    // The reel ratchet, then the fish leaves the water, then a bright two-note "got it".
    for (int c = 0; c < 8; ++c) {
        Burst(buf, rng, At(0.02f * static_cast<float>(c)), 0.006f, 0.0008f, 3200, 2.0f, 0.5f);
    }
    Burst(buf, rng, At(0.16f), 0.12f, 0.03f, 1700, 0.9f, 0.9f);
    Piece ding;
    ding.beats = Seconds(buf);  // one beat a second, so note times read as seconds
    ding.notes = {{0.2f, 0.2f, 88, 0.4f, Instrument::MusicBox}, {0.32f, 0.3f, 95, 0.45f, Instrument::MusicBox}};
    RenderPiece(ding, buf);
}

void Step(Buffer& buf, Rng& rng) {
    float corner = rng.Range(700, 1300);
    Biquad lp = Biquad::Lowpass(corner), lp2 = Biquad::Lowpass(corner);
    const float toe = rng.Range(0.055f, 0.085f);
    const long n = static_cast<long>(buf.size());
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float heel = t > 0.004f ? std::exp(-(t - 0.004f) / 0.03f) * std::min(1.0f, (t - 0.004f) / 0.004f) : 0;
        float ball = t > toe ? 0.6f * std::exp(-(t - toe) / 0.04f) * std::min(1.0f, (t - toe) / 0.006f) : 0;
        buf.Add(i, lp2.Process(lp.Process(rng.Signed())) * (heel + ball) * 2.5f);
    }
    // The sand crunches a little under the foot.
    for (int g = 0; g < 10; ++g) {
        Burst(buf, rng, At(rng.Range(0.005f, 0.12f)), 0.004f, 0.0006f, rng.Range(2500, 5000), 1.0f, rng.Range(0.05f, 0.2f));
    }
}

void Tap(Buffer& buf, Rng& rng) {
    Chirp(buf, 0, Seconds(buf), 1350, 1000, 0.018f, 0.8f);
    Burst(buf, rng, 0, 0.004f, 0.0007f, 4000, 1.0f, 0.3f);
}

void Page(Buffer& buf, Rng& rng) {
    Biquad band = Biquad::Bandpass(1200.0f, 0.7f);
    const long n = static_cast<long>(buf.size());
    const float total = Seconds(buf);
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float x = t / total;
        band.Retune(1200.0f + 2600.0f * x, 0.7f, 2);
        float env = std::sin(kPi * x) * std::sin(kPi * x) * (0.8f + 0.2f * std::sin(kTwoPi * 27.0f * t));
        buf.Add(i, 1.2f * band.Process(rng.Signed()) * env);
    }
    Burst(buf, rng, At(total * 0.78f), 0.05f, 0.012f, 400, 0.8f, 0.6f);  // the page settling
}

void Type(Buffer& buf, Rng& rng) {
    const float pitches[] = {880.0f, 988.0f, 1109.0f};
    float hz = pitches[rng.Below(3)];
    const long n = static_cast<long>(buf.size());
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float env = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.012f);
        buf.Add(i, env * (std::sin(kTwoPi * hz * t) + 0.2f * std::sin(3 * kTwoPi * hz * t)));
    }
}

// A nut coming off the plant: a round pop and a glint.
void Pop(Buffer& buf, Rng& rng) {
    Chirp(buf, 0, 0.08f, 320, 900, 0.025f, 1.0f);
    Burst(buf, rng, 0, 0.01f, 0.002f, 2500, 1.0f, 0.3f);
    Piece glint;
    glint.beats = Seconds(buf);
    glint.notes = {{0.04f, 0.1f, 96, 0.25f, Instrument::MusicBox}};
    RenderPiece(glint, buf);
}

// The pot on the fire: a low simmer with bubbles rising and breaking.
void Simmer(Buffer& buf, Rng& rng) {
    Buffer bed(Seconds(buf), true);
    NoiseBed(bed, rng);
    Biquad lp = Biquad::Lowpass(450.0f);
    FilterInPlace(bed, [&](float x) { return lp.Process(x); });
    for (size_t i = 0; i < buf.size(); ++i) buf.samples[i] += 0.35f * bed.samples[i] * (0.8f + 0.2f * Swell(buf, i, 4, 0.2f));
    const int bubbles = static_cast<int>(14 * Seconds(buf));
    for (int b = 0; b < bubbles; ++b) {
        float hz = rng.Range(180, 520);
        Chirp(buf, rng.Below(static_cast<int>(buf.size())), 0.04f, hz, hz * 1.9f, rng.Range(0.008f, 0.018f), rng.Range(0.1f, 0.35f));
    }
}

// A sip from the warm cup, then a small gulp.
void Sip(Buffer& buf, Rng& rng) {
    Biquad band = Biquad::Bandpass(600.0f, 2.0f);
    const long n = At(0.3f);
    for (long i = 0; i < n; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(n);
        band.Retune(600.0f + 1400.0f * x, 2.0f, 2);
        buf.Add(i, 1.5f * band.Process(rng.Signed()) * std::sin(kPi * x));
    }
    Chirp(buf, At(0.34f), 0.09f, 240, 150, 0.03f, 0.7f);
}

// Three soft bites.
void Munch(Buffer& buf, Rng& rng) {
    for (float at : {0.0f, 0.15f, 0.3f}) {
        Burst(buf, rng, At(at + rng.Range(0.0f, 0.02f)), 0.08f, 0.02f, rng.Range(1200, 2200), 0.7f, rng.Range(0.7f, 1.0f));
    }
}

// The visiting bird's two-note call.
void BirdChirp(Buffer& buf, Rng& rng) {
    for (float at : {0.02f, 0.16f}) {
        float from = rng.Range(2800, 3300);
        const long start = At(at), n = At(0.08f);
        float phase = 0;
        for (long i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kSampleRate;
            float hz = from + 1400.0f * (t / 0.08f) + 120.0f * std::sin(kTwoPi * 45.0f * t);
            phase += kTwoPi * hz / kSampleRate;
            buf.Add(start + i, 0.8f * std::sin(phase) * std::sin(kPi * t / 0.08f));
        }
    }
}

// Wings beating as the bird comes or goes.
void Flap(Buffer& buf, Rng& rng) {
    Biquad lp = Biquad::Lowpass(700.0f);
    const long n = static_cast<long>(buf.size());
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float beat = std::fmod(t, 0.18f);
        float env = std::min(1.0f, beat / 0.03f) * std::exp(-beat / 0.05f) * (t < 0.54f ? 1.0f : 0.0f);
        buf.Add(i, lp.Process(rng.Signed()) * env * 2.0f);
    }
}

// The big bird's soft, round hoot.
void Coo(Buffer& buf, Rng& rng) {
    const float base = rng.Range(380, 440);
    const long n = static_cast<long>(buf.size());
    float phase = 0;
    for (long i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float x = t / Seconds(buf);
        float hz = base * (1.0f + 0.12f * std::sin(kPi * x)) * (1.0f + 0.01f * std::sin(kTwoPi * 6.0f * t));
        phase += kTwoPi * hz / kSampleRate;
        float env = std::min(1.0f, t / 0.04f) * std::pow(std::sin(kPi * x), 0.6f);
        buf.Add(i, env * (std::sin(phase) + 0.25f * std::sin(2 * phase)));
    }
}

// Something unlocked or bought: a rising music-box arpeggio.
void Chime(Buffer& buf, Rng&) {
    Piece p;
    p.beats = Seconds(buf);
    p.notes = {{0.0f, 0.1f, 84, 0.5f, Instrument::MusicBox}, {0.09f, 0.1f, 88, 0.5f, Instrument::MusicBox},
               {0.18f, 0.1f, 91, 0.5f, Instrument::MusicBox}, {0.27f, 0.4f, 96, 0.6f, Instrument::MusicBox}};
    RenderPiece(p, buf);
}

// A menu sliding in or out.
void Whoosh(Buffer& buf, Rng& rng) {
    Biquad band = Biquad::Bandpass(400.0f, 1.2f);
    const long n = static_cast<long>(buf.size());
    for (long i = 0; i < n; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(n);
        band.Retune(400.0f + 1800.0f * x, 1.2f, 2);
        buf.Add(i, 1.4f * band.Process(rng.Signed()) * std::sin(kPi * x) * std::sin(kPi * x));
    }
}

// Music ---------------------------------------------------------------------------------------------

void AddPadAndBass(Piece& p, const std::vector<Chord>& chords, int beatsPerBar, float pad, float bass) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        float at = static_cast<float>(bar) * static_cast<float>(beatsPerBar);
        for (int tone : chords[bar].tones) p.notes.push_back({at, static_cast<float>(beatsPerBar) - 0.2f, tone, pad, Instrument::Pad});
        if (bass > 0) p.notes.push_back({at, static_cast<float>(beatsPerBar) - 0.5f, chords[bar].root + 12, bass, Instrument::Bass});
    }
}

// The evening theme: slow pads, a low note per bar, a music box wandering over F major pentatonic.
void Bgm(Buffer& buf, Rng& rng) {
    const Chord f{41, {53, 57, 60, 64}}, dm{38, {50, 53, 57, 60}}, bb{34, {46, 50, 53, 57}},
        c{36, {48, 53, 55, 60}}, gm{43, {50, 53, 55, 58}};
    std::vector<Chord> chords;
    for (int block = 0; block < 4; ++block) {
        chords.push_back(f);
        chords.push_back(block == 2 ? gm : dm);
        chords.push_back(bb);
        chords.push_back(c);
    }
    Piece p;
    p.beats = 4.0f * static_cast<float>(chords.size());
    AddPadAndBass(p, chords, 4, 0.1f, 0.22f);
    AddMelody(p, rng, chords, {65, 67, 69, 72, 74, 77, 79, 81, 84, 86}, 4, 1.0f, 0.4f, Instrument::MusicBox, 0.3f);
    RenderPiece(p, buf);
    AddRoom(buf, 0.5f);
}

// The radio's small speaker: no deep bass, no air, a touch of warmth.
void RadioSpeaker(Buffer& buf) {
    Biquad hp = Biquad::Highpass(170.0f), lp = Biquad::Lowpass(4800.0f);
    FilterInPlace(buf, [&](float x) { return std::tanh(1.4f * lp.Process(hp.Process(x))) / 1.4f; });
}

// A bright pop tune: plucked eighth-note arpeggios under a music-box line.
void Radio1(Buffer& buf, Rng& rng) {
    const Chord c{36, {60, 64, 67, 72}}, g{43, {59, 62, 67, 71}}, am{45, {60, 64, 69, 72}}, f{41, {60, 65, 69, 72}};
    const std::vector<Chord> chords{c, g, am, f, c, g, f, g};
    Piece p;
    p.beats = 32;
    const int pattern[] = {0, 1, 2, 1, 3, 2, 1, 2};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        for (int k = 0; k < 8; ++k) {
            int tone = chords[bar].tones[static_cast<size_t>(pattern[k])];
            p.notes.push_back({static_cast<float>(bar) * 4 + 0.5f * static_cast<float>(k), 0.5f, tone, k % 2 ? 0.2f : 0.28f, Instrument::Pluck});
        }
        for (float b : {0.0f, 2.0f}) p.notes.push_back({static_cast<float>(bar) * 4 + b, 1.5f, chords[bar].root + 12, 0.4f, Instrument::Bass});
    }
    AddMelody(p, rng, chords, {72, 74, 76, 79, 81, 84, 86, 88}, 4, 0.5f, 0.5f, Instrument::MusicBox, 0.32f);
    RenderPiece(p, buf);
    AddRoom(buf, 0.3f);
    RadioSpeaker(buf);
}

// A slow lullaby in A minor: a breathy flute over long pads.
void Radio2(Buffer& buf, Rng& rng) {
    const Chord am{45, {57, 60, 64, 67}}, fm{41, {53, 57, 60, 64}}, dm{38, {50, 53, 57, 60}},
        em{40, {52, 55, 59, 62}}, esus{40, {52, 57, 59, 62}};
    const std::vector<Chord> chords{am, fm, dm, em, fm, esus};
    Piece p;
    p.beats = 24;
    AddPadAndBass(p, chords, 4, 0.12f, 0.2f);
    AddMelody(p, rng, chords, {69, 71, 72, 74, 76, 77, 79, 81, 83, 84}, 4, 1.0f, 0.55f, Instrument::Flute, 0.3f);
    RenderPiece(p, buf);
    AddRoom(buf, 0.6f);
    RadioSpeaker(buf);
}

// A little waltz in G on marimba: bass on one, chords on two and three.
void Radio3(Buffer& buf, Rng& rng) {
    const Chord g{43, {59, 62, 67}}, em{40, {59, 64, 67}}, c{36, {60, 64, 67}}, d{38, {57, 62, 66}}, am{45, {57, 60, 64}};
    const std::vector<Chord> chords{g, em, c, d, g, em, am, d, g, c, d, g};
    Piece p;
    p.beats = 36;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        float at = static_cast<float>(bar) * 3;
        p.notes.push_back({at, 1.0f, chords[bar].root + 12, 0.45f, Instrument::Bass});
        for (float b : {1.0f, 2.0f}) {
            for (int tone : chords[bar].tones) p.notes.push_back({at + b, 0.5f, tone, 0.12f, Instrument::Marimba});
        }
    }
    AddMelody(p, rng, chords, {67, 69, 71, 74, 76, 78, 79, 81, 83}, 3, 0.5f, 0.45f, Instrument::Marimba, 0.4f);
    RenderPiece(p, buf);
    AddRoom(buf, 0.25f);
    RadioSpeaker(buf);
}

using VoiceFn = std::function<void(Buffer&, Rng&)>;

const std::map<std::string, VoiceFn>& Voices() {
    static const std::map<std::string, VoiceFn> voices{
        {"fire", Fire},   {"rain", Rain},     {"splash", Splash}, {"catch", Catch},   {"step", Step},
        {"tap", Tap},     {"page", Page},     {"type", Type},     {"bgm", Bgm},       {"radio1", Radio1},
        {"radio2", Radio2}, {"radio3", Radio3}, {"pop", Pop},       {"simmer", Simmer}, {"sip", Sip},
        {"munch", Munch},   {"chirp", BirdChirp}, {"flap", Flap},   {"coo", Coo},       {"chime", Chime},
        {"whoosh", Whoosh},
    };
    return voices;
}

}  // namespace

bool IsVoice(const std::string& voice) { return Voices().count(voice) > 0; }

bool RenderVoice(const std::string& voice, Buffer& buf, Rng& rng) {
    auto it = Voices().find(voice);
    if (it == Voices().end()) return false;
    it->second(buf, rng);
    return true;
}

}  // namespace soundgen
