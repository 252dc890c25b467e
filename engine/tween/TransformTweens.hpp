// Tweens of a transform: world and local position, scale, world rotation, look-at and jumps. Each acts on
// the transform (KillTweens(transform) finds it) and dies with the transform's entity. Timing and easing
// follow Tween.hpp; every start value is read in the tween's first step.
#pragma once

#include "engine/scene/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class Transform;

Tween TweenPosition(Transform& transform, Vector3 worldEnd, float duration);
Tween TweenLocalPosition(Transform& transform, Vector3 localEnd, float duration);
Tween TweenScale(Transform& transform, Vector3 end, float duration);
Tween TweenScale(Transform& transform, float uniformEnd, float duration);
// Turns the world rotation towards the orientation of the world Euler angles `worldEuler` (degrees), by
// the shortest route between the two orientations (however the angles are written), ending exactly on
// Quaternion::Euler(worldEuler).
Tween TweenRotation(Transform& transform, Vector3 worldEuler, float duration);

enum class AxisConstraint { None, X, Y, Z };

struct LookAtSettings {
    Vector3 point;   // world point to face with the +z axis
    float duration = 0;
    AxisConstraint axis = AxisConstraint::None;  // X, Y, Z: turn only about that axis (Euler angle)
    Vector3 up = Vector3::Up();
};
// The end orientation is fixed in the first step from the position then; the turn is the shortest one.
Tween TweenLookAt(Transform& transform, const LookAtSettings& settings);

struct JumpSettings {
    Vector3 end;      // world position to land on
    float power = 1;  // height of each arc above the straight line from start to end
    int jumps = 1;
    float duration = 0;
};
// Moves along the straight line from the start to `end` (x, y and z by the eased share) and adds `jumps`
// parabolic arcs in y, each rising `power` at its middle and back to the line at its ends:
//   p(s) = lerp(start, end, s) + up * power * 4 f (1 - f),  f = fractional part of s * jumps,
// with s the eased share. It lands exactly on `end`.
Tween TweenJump(Transform& transform, const JumpSettings& settings);

// Kills every tween acting on the transform (and every sequence holding one).
int KillTweens(Transform& transform, bool complete = false);

}  // namespace engine
