// Easing curves: how a tween maps the share of its duration that has passed (0..1) to the share of the
// way from its start value to its end value. Every tween that names no easing uses kDefaultEase.
#pragma once

namespace engine {

enum class Ease {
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
float Evaluate(Ease ease, float t);

}  // namespace engine
