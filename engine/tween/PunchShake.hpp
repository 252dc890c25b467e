// Punches and shakes of a transform's local position. Both always end exactly on the local position they
// started from, move the transform only within their bounds, and run through the tween's easing (the
// default one unless set) like every tween.
//
// Punch: a push towards `punch` and back, as on an elastic. With s the eased share of the duration and
// N = max(vibrato, 1) oscillations over the duration, the offset from the start is
//   punch * (1 - s) * w(sin(2 pi N s)),   w(x) = x for x >= 0, elasticity * x for x < 0,
// so it swings out towards the punch first, each swing smaller than the one before, and ends at rest.
// Elasticity (clamped to 0..1) is how far the backward swings go: 0 never crosses the start, 1 swings as
// far back as forward. Every component stays within |punch|.
//
// Shake: K = max(2, round(vibrato * duration)) straight moves between points drawn when the shake is made,
// from the runtime's seeded random source (so a run repeats from its seed). The first point lies in a
// random direction; each next one lies opposite the last, turned by a random angle of up to `randomness`
// degrees (clamped to 0..180: 0 shakes back and forth on one line, 180 in any direction). Each point's
// offset is that direction scaled by `strength` per axis, times (1 - i / K) for the i-th point when
// `fadeOut` is set; the K-th point is the start itself. So every component stays within its strength.
//
// Snapping rounds each component of the moving position to a whole number (the end stays exact).
#pragma once

#include "engine/scene/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class Transform;

struct PunchSettings {
    Vector3 punch;
    float duration = 0;
    int vibrato = 10;
    float elasticity = 1;
    bool snapping = false;
};
Tween TweenPunchPosition(Transform& transform, const PunchSettings& settings);

// What every tappable prop does on a tap: a punch of (0, 0.01, 0) over 0.3 s, vibrato 10, elasticity 1.
inline constexpr PunchSettings kTapPunch{.punch = {0, 0.01f, 0}, .duration = 0.3f, .vibrato = 10, .elasticity = 1};
inline Tween TweenTapPunch(Transform& transform) { return TweenPunchPosition(transform, kTapPunch); }

struct ShakeSettings {
    float duration = 0;
    Vector3 strength{1, 1, 1};
    int vibrato = 10;         // moves per second of duration
    float randomness = 90;    // degrees of direction change
    bool snapping = false;
    bool fadeOut = true;
};
Tween TweenShakePosition(Transform& transform, const ShakeSettings& settings);
// One value on every axis, for a shake strength given as one number: .strength = Uniform(10).
inline Vector3 Uniform(float v) { return {v, v, v}; }

}  // namespace engine
