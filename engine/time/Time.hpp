// The frame clock. `time` is game time in seconds since the app started: 0 in the first frame, and in
// every later frame the previous frame's time plus this frame's step. `deltaTime` is this frame's step,
// clamped to 1/3 s so that a long stall (a debugger, a phone waking up) does not fling the game forward.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    static constexpr double kDefaultFixedDeltaTime = 0.02;
    static constexpr int kMaxFixedStepsPerFrame = 5;

    double time = 0;            // game time at the start of this frame
    float deltaTime = 0;        // this frame's step (clamped)
    double deltaTimeExact = 0;  // the same step in double, for clocks that must not drift
    float fixedDeltaTime = static_cast<float>(kDefaultFixedDeltaTime);
    double fixedTime = 0;       // game time of the current (or last) fixed step
    std::int64_t frameCount = 0;  // 0 in the first frame
    bool inFixedStep = false;

    // Comparisons of elapsed time against a duration allow this much slack, so that 15 steps of 1/30 s
    // count as the 0.5 s they are meant to be despite rounding.
    static constexpr double kEpsilon = 1e-6;
};

// Turns raw frame steps into frames and fixed steps. The accumulator keeps the remainder, so 30 frames
// of 1/30 s give exactly 50 fixed steps of 0.02 s.
class FrameClock {
public:
    // Starts frame `frameCount`: returns the number of fixed steps to run in it.
    int BeginFrame(double rawDeltaSeconds);
    const Time& time() const { return time_; }
    Time& time() { return time_; }

private:
    Time time_;
    double accumulator_ = 0;
    bool firstFrame_ = true;
};

}  // namespace engine
