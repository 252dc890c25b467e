// Frame pacing by sleeping: each frame has a deadline one period after the last, and the loop sleeps
// until it. A frame that overran does not cause a burst of catch-up frames: when the loop has fallen
// more than a period behind, the schedule restarts from now. The game asks for 30 fps; a negative or zero
// target means the platform default of 60.
#pragma once

#include <chrono>

namespace frontend {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kDefaultFrameRate = 60;

    static Clock::duration Period(int targetFrameRate);
    // The deadline after `previous` for a loop that is now at `now`.
    static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now, Clock::duration period);

    // Sleeps until the next frame is due (never spins). The first call only starts the schedule.
    void Wait(int targetFrameRate);
    // Forget the schedule (after a pause during which no frames ran).
    void Reset() { started_ = false; }

private:
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace frontend
