// Path tweens: a transform moves through waypoints on a uniform Catmull-Rom spline, at constant speed
// along the curve's length, the share of the length covered following the tween's easing (set
// Ease::Linear for an even pace).
//
// The path starts at the transform's position in the first step (local or world, by `space`) and passes
// through every waypoint in order; a closed path then returns to that start point, so each loop of an
// endless path (SetLoops(-1)) starts and ends there. Each curve segment is measured with `resolution`
// straight pieces; a position along the length is found in that table and then evaluated on the curve
// itself, so the waypoints are passed exactly.
//
// With lookAhead > 0 the transform also turns its +z axis towards the point lookAhead (a share of the
// path's length, wrapping round a closed path) further on, in the same space as the path.
#pragma once

#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class Transform;

enum class PathSpace { Local, World };

struct PathSettings {
    std::vector<Vector3> waypoints;
    float duration = 0;  // of one loop
    PathSpace space = PathSpace::World;
    int resolution = 10;  // straight pieces per segment for measuring the length
    bool closed = false;
    float lookAhead = 0;  // 0: the rotation is left alone
    Vector3 up = Vector3::Up();
};
Tween TweenPath(Transform& transform, PathSettings settings);

}  // namespace engine
