/*
 * Sets up the swimmer's closed path tween, starts it looping and returns its handle to the caller.
 */
#include "game/exploration/SwimLoop.hpp"

#include "engine/tween/PathTween.hpp"

namespace game {

engine::Tween StartSwimLoop(engine::Transform& swimmer, const std::array<engine::Vector3, 4>& waypoints) {
    engine::PathSettings path{.waypoints = {waypoints.begin(), waypoints.end()},
                              .duration = kSwimLoopSeconds,
                              .space = engine::PathSpace::Local,
                              .resolution = 10,
                              .closed = true,
                              .lookAhead = 0.05f};
    engine::Tween tween = engine::TweenPath(swimmer, std::move(path));
    // Linear easing keeps the pace even where one lap joins the next, and -1 repeats the path
    // without end.
    tween.SetEase(engine::Ease::Linear).SetLoops(-1);
    return tween;
}

}  // namespace game
