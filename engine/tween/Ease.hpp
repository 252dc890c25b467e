// Easing curves: how a tween maps the share of its duration that has passed (0..1) to the share of the
// way from its start value to its end value. Every tween that names no easing uses kDefaultEase.
#pragma once

namespace engine {

enum class Ease : unsigned char {
    Linear,     // f(t) = t
    InQuad,     // f(t) = t^2
    OutQuad,    // f(t) = 1 - (1 - t)^2
    InOutQuad,  // f(t) = 2t^2 for t < 1/2, else 1 - (2 - 2t)^2 / 2
    // The standard bounce, four parabolic arcs with n = 7.5625, d = 2.75:
    //   t < 1/d:    n t^2
    //   t < 2/d:    n (t - 1.5/d)^2 + 0.75
    //   t < 2.5/d:  n (t - 2.25/d)^2 + 0.9375
    //   otherwise:  n (t - 2.625/d)^2 + 0.984375
    OutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// f(t) for t in [0, 1]; f(0) = 0 and f(1) = 1 exactly for every curve. Values outside are clamped first.
// Inline: the tween step calls it for every running tween.
inline float Evaluate(Ease ease, float t) {
    // The ends are pinned so that a finished tween lands on its end value bit for bit.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::OutBounce: {
            constexpr float n = 7.5625f;
            constexpr float d = 2.75f;
            if (t < 1.0f / d) return n * t * t;
            if (t < 2.0f / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    return t;
}

}  // namespace engine
