/*
 * Advances game time by the clamped step and pays the same step into an accumulator, from which
 * whole fixed steps are taken.
 */
#include "engine/time/Time.hpp"

#include <algorithm>

namespace engine {

int FrameClock::BeginFrame(double rawDeltaSeconds) {
    double dt = std::clamp(rawDeltaSeconds, 0.0, Time::kMaxDeltaTime);
    // Time stays 0 in the first frame, but its step still counts towards fixed steps.
    if (firstFrame_) {
        firstFrame_ = false;
        time_.time = 0;
        time_.frameCount = 0;
    } else {
        time_.time += dt;
        time_.frameCount += 1;
    }
    time_.deltaTime = static_cast<float>(dt);
    time_.deltaTimeExact = dt;
    accumulator_ += dt;
    double step = time_.fixedDeltaTime;
    int steps = 0;
    while (accumulator_ + Time::kEpsilon >= step && steps < Time::kMaxFixedStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
    }
    if (steps == Time::kMaxFixedStepsPerFrame && accumulator_ > step) accumulator_ = 0;  // drop a backlog
    // The slack can take a step slightly early, leaving a tiny negative remainder.
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

}  // namespace engine
