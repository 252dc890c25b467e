// The instruments and the melody walk. Every instrument is a few sine partials with its own envelope:
// that keeps the music soft, which is what a campfire at night wants.
#include "Music.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace soundgen {
namespace {

struct Partial {
    float ratio;
    float gain;
    float decay;  // per second; 0 holds
};

// Returns the partials and the attack/release (seconds) of each instrument.
void Describe(Instrument ins, std::vector<Partial>& partials, float& attack, float& release, bool& held) {
    switch (ins) {
        case Instrument::Pluck:
            partials = {{1, 1.0f, 3.0f}, {2, 0.45f, 5.0f}, {3, 0.2f, 8.0f}, {4, 0.1f, 12.0f}};
            attack = 0.004f, release = 0.08f, held = false;
            break;
        case Instrument::MusicBox:
            partials = {{1, 1.0f, 2.2f}, {3, 0.22f, 7.0f}, {5.4f, 0.08f, 14.0f}};
            attack = 0.002f, release = 0.1f, held = false;
            break;
        case Instrument::Pad:
            partials = {{1, 1.0f, 0}, {1.003f, 0.8f, 0}, {0.997f, 0.8f, 0}, {2, 0.18f, 0}};
            attack = 0.9f, release = 1.4f, held = true;
            break;
        case Instrument::Bass:
            partials = {{1, 1.0f, 1.2f}, {2, 0.25f, 3.0f}};
            attack = 0.01f, release = 0.15f, held = true;
            break;
        case Instrument::Marimba:
            partials = {{1, 1.0f, 4.5f}, {4, 0.35f, 20.0f}, {10, 0.05f, 40.0f}};
            attack = 0.002f, release = 0.06f, held = false;
            break;
        case Instrument::Flute:
            partials = {{1, 1.0f, 0}, {2, 0.12f, 0}, {3, 0.04f, 0}};
            attack = 0.07f, release = 0.25f, held = true;
            break;
    }
}

void RenderNote(const Note& n, float secondsPerBeat, Buffer& buf) {
    std::vector<Partial> partials;
    float attack = 0, release = 0;
    bool held = false;
    Describe(n.instrument, partials, attack, release, held);
    const float hz = MidiToHz(static_cast<float>(n.midi));
    const float hold = n.length * secondsPerBeat;
    // Plucked notes ring until their slowest partial has died away; held ones stop after the release.
    const float ring = held ? hold + release : std::max(hold, 2.5f);
    const long start = std::lround(n.beat * secondsPerBeat * kSampleRate);
    const long count = std::lround(ring * kSampleRate);
    const bool vibrato = n.instrument == Instrument::Flute;
    // Each partial is a rotating phasor with a per-sample decay factor: no sin or exp per sample.
    struct Osc {
        float re, im, cosStep, sinStep, gain, fall, w;
    };
    std::vector<Osc> oscs;
    for (const Partial& p : partials) {
        float w = kTwoPi * hz * p.ratio / kSampleRate;
        oscs.push_back({1, 0, std::cos(w), std::sin(w), p.gain, std::exp(-p.decay / kSampleRate), w});
    }
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float env = std::min(1.0f, t / attack);
        if (held && t > hold) env *= std::max(0.0f, 1.0f - (t - hold) / release);
        if (!held && t > ring - release) env *= std::max(0.0f, (ring - t) / release);
        // The flute's vibrato bends the pitch a little around the note: a slow sideways push on the phase.
        float bend = vibrato ? 0.004f * std::sin(kTwoPi * 5.0f * t) * std::min(1.0f, t * 2) : 0.0f;
        float s = 0;
        for (Osc& o : oscs) {
            float c = o.cosStep, sn = o.sinStep;
            if (bend != 0) {  // turn the step a hair further or less: cos/sin of w + dw to first order
                float dw = o.w * bend;
                c = o.cosStep - o.sinStep * dw;
                sn = o.sinStep + o.cosStep * dw;
            }
            float re = o.re * c - o.im * sn;
            o.im = o.re * sn + o.im * c;
            o.re = re;
            s += o.gain * o.im;
            o.gain *= o.fall;
        }
        if ((i & 1023) == 0) {
            for (Osc& o : oscs) {  // keep the phasors on the unit circle despite rounding
                float m = std::sqrt(o.re * o.re + o.im * o.im);
                o.re /= m, o.im /= m;
            }
        }
        buf.Add(start + i, s * env * n.velocity);
    }
}

int NearestIndex(const std::vector<int>& scale, int midi) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(scale.size()); ++i) {
        if (std::abs(scale[i] - midi) < std::abs(scale[best] - midi)) best = i;
    }
    return best;
}

// The scale degree closest to `index` whose pitch class is in the chord.
int SnapToChord(const std::vector<int>& scale, int index, const Chord& chord) {
    for (int d = 0; d < static_cast<int>(scale.size()); ++d) {
        for (int sign : {-1, 1}) {
            int j = index + sign * d;
            if (j < 0 || j >= static_cast<int>(scale.size())) continue;
            for (int tone : chord.tones) {
                if ((scale[j] - tone) % 12 == 0) return j;
            }
        }
    }
    return index;
}

}  // namespace

void AddMelody(Piece& piece, Rng& rng, const std::vector<Chord>& chords, const std::vector<int>& scale,
               int beatsPerBar, float step, float density, Instrument instrument, float velocity) {
    int index = SnapToChord(scale, static_cast<int>(scale.size()) / 2, chords.front());
    const int bars = static_cast<int>(chords.size());
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& chord = chords[static_cast<size_t>(bar)];
        const bool last = bar == bars - 1;
        for (float b = 0; b < static_cast<float>(beatsPerBar) - 0.001f; b += step) {
            const bool strong = std::fmod(b, 1.0f) < 0.001f && (b == 0 || static_cast<int>(b) % 2 == 0);
            if (last && b > 0) break;  // the last bar holds one note so the loop breathes before it repeats
            if (!strong && rng.Uniform() > density) continue;
            int move = rng.Below(5) - 2;  // small steps read as a tune, leaps as noise
            index = std::clamp(index + move, 0, static_cast<int>(scale.size()) - 1);
            if (strong) index = SnapToChord(scale, index, chord);
            if (last) index = NearestIndex(scale, chords.front().tones.back() + 12);
            float length = last ? static_cast<float>(beatsPerBar) : step;
            float accent = strong ? 1.0f : 0.75f + 0.2f * rng.Uniform();
            piece.notes.push_back({bar * static_cast<float>(beatsPerBar) + b, length, scale[static_cast<size_t>(index)],
                                   velocity * accent, instrument});
        }
    }
}

void RenderPiece(const Piece& piece, Buffer& buf) {
    const float secondsPerBeat = static_cast<float>(buf.size()) / kSampleRate / piece.beats;
    for (const Note& n : piece.notes) RenderNote(n, secondsPerBeat, buf);
}

void AddRoom(Buffer& buf, float wet) {
    // Mutually prime delays so the echoes blur into a room instead of ringing like a tube.
    const int delays[] = {1559, 1877, 2269, 2741};
    const float feedback = 0.62f;
    std::vector<float> dry = buf.samples;
    for (int d : delays) {
        std::vector<float> line(static_cast<size_t>(d), 0.0f);
        size_t pos = 0;
        float damp = 0;
        Buffer tail(0.0, buf.loop);
        tail.samples.assign(dry.begin(), dry.end());
        FilterInPlace(tail, [&](float x) {
            float out = line[pos];
            damp = 0.6f * damp + 0.4f * out;  // darker with every bounce, like a soft room
            line[pos] = x + feedback * damp;
            pos = (pos + 1) % line.size();
            return out;
        });
        for (size_t i = 0; i < buf.size(); ++i) buf.samples[i] += wet * 0.25f * tail.samples[i];
    }
}

}  // namespace soundgen
