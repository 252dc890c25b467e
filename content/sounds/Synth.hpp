// The few building blocks every sound is made of: a seeded random source, filters, and a buffer that can
// be written around a circle so that a loop's tail runs into its head.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// splitmix64: tiny, fast, and the same on every platform, so a seed always gives the same take.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // [-1, 1)
    float Signed() { return 2.0f * Uniform() - 1.0f; }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

// RBJ cookbook biquad; the three shapes we need.
class Biquad {
public:
    static Biquad Lowpass(float hz, float q = 0.707f) { return Make(hz, q, 0, Biquad()); }
    static Biquad Highpass(float hz, float q = 0.707f) { return Make(hz, q, 1, Biquad()); }
    static Biquad Bandpass(float hz, float q = 1.0f) { return Make(hz, q, 2, Biquad()); }

    float Process(float x) {
        float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    // Moves the corner without clearing the state, for sweeps.
    void Retune(float hz, float q, int shape) { *this = Make(hz, q, shape, *this); }

private:
    static Biquad Make(float hz, float q, int shape, const Biquad& keep) {
        Biquad f = keep;
        float w = kTwoPi * hz / kSampleRate;
        float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        if (shape == 0) {
            f.b0_ = (1 - cw) / 2 / a0, f.b1_ = (1 - cw) / a0, f.b2_ = (1 - cw) / 2 / a0;
        } else if (shape == 1) {
            f.b0_ = (1 + cw) / 2 / a0, f.b1_ = -(1 + cw) / a0, f.b2_ = (1 + cw) / 2 / a0;
        } else {
            f.b0_ = alpha / a0, f.b1_ = 0, f.b2_ = -alpha / a0;
        }
        f.a1_ = -2 * cw / a0;
        f.a2_ = (1 - alpha) / a0;
        return f;
    }
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A mono take. For loops every write wraps around the end, so nothing placed near the end is cut off:
// it sounds again at the start, exactly as it will when the player hears the loop come round.
struct Buffer {
    std::vector<float> samples;
    bool loop = false;

    Buffer(double seconds, bool isLoop)
        : samples(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0f), loop(isLoop) {}
    size_t size() const { return samples.size(); }
    void Add(long index, float value) {
        long n = static_cast<long>(samples.size());
        if (loop) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        samples[static_cast<size_t>(index)] += value;
    }
};

// Runs a stateful filter over a loop twice and keeps the second pass, so the filter's memory at the
// start is what the end of the loop left in it: the seam is as smooth as any other sample.
template <class Step>
void FilterInPlace(Buffer& buf, Step&& step) {
    if (buf.loop) {
        for (float s : buf.samples) step(s);
    }
    for (float& s : buf.samples) s = step(s);
}

inline float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

}  // namespace soundgen
