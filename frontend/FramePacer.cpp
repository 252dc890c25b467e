/*
 * Turns a target frame rate into a period and moves one stored deadline on by it each frame, so
 * Wait sleeps only for the time the frame left over.
 */
#include "frontend/FramePacer.hpp"

#include <thread>

namespace frontend {

FramePacer::Clock::duration FramePacer::Period(int targetFrameRate) {
    int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point previous, Clock::time_point now,
                                                       Clock::duration period) {
    Clock::time_point next = previous + period;
    // With a 10 ms period and the last deadline at 0, a loop now at 15 gets 10, already past, so
    // Wait does not sleep; at 25 it gets 25.
    if (next + period < now) return now;  // fell behind: no burst of catch-up frames
    return next;
}

void FramePacer::Wait(int targetFrameRate) {
    Clock::time_point now = Clock::now();
    if (!started_) {
        deadline_ = now;
        started_ = true;
        return;
    }
    deadline_ = NextDeadline(deadline_, now, Period(targetFrameRate));
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

}  // namespace frontend
