// The arithmetic between the mixer model and a voice: exposed decibel parameters of a voice's group (and
// the groups above it) become one linear gain, times the source's own volume. -80 dB and below is
// silence, as mixers treat their bottom end; the listener (master) volume is applied by the output as a
// whole, not per voice.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace frontend {

inline constexpr float kSilentDecibels = -80.0f;

inline float DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0.0f;  // also catches NaN
    return std::pow(10.0f, std::min(decibels, 20.0f) / 20.0f);
}

// `groupDecibels` from the voice's own group up to the master group.
inline float EffectiveGain(float sourceVolume, const std::vector<float>& groupDecibels) {
    float g = std::clamp(sourceVolume, 0.0f, 1.0f);
    for (float db : groupDecibels) g *= DecibelsToGain(db);
    return g;
}

}  // namespace frontend
