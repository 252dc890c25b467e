// Timed routines: C++20 coroutines owned by a component, resumed by the routine system in the routine
// step of the frame (step 5, after Update, before the tweens).
//
//   engine::Routine Fishing::SpawnFishRoutine() {
//       while (true) { co_await engine::WaitSeconds{wait}; SpawnFish(); }
//   }
//   spawnRoutine = engine::RoutineObject(*this, SpawnFishRoutine());  // made, not started
//   spawnRoutine.Start();  ...  spawnRoutine.Stop();
//   engine::RoutineObject r = engine::StartRoutine(*this, DisplayMessage());  co_await r;  // waits for it
//
// The contract:
// - Starting runs the routine at once, inside the Start call, up to its first wait (or its end).
// - co_await WaitSeconds{t}: resumes in the first routine step whose frame time minus the frame time at
//   which the wait began is >= t - Time::kEpsilon (a wait begun inside a routine step is looked at from
//   the next step on, so WaitSeconds{0} there is one frame).
// - co_await NextFrame{}: resumes in the routine step of the next frame.
// - co_await WaitUntil{condition}: checks the condition at once and goes on without waiting when it holds;
//   otherwise checks it in every later routine step and resumes in the first in which it holds.
// - co_await otherRoutine (a RoutineObject): goes on at once when that routine has ended; otherwise
//   resumes right after it ends. A routine that waits on a routine that is stopped (or that dies) is ended
//   for good: it never resumes, and routines waiting on it are ended in turn.
// - Stop keeps a routine where it waits; Start on the same routine resumes it at once, straight after
//   that wait, whatever the wait was. Start on a routine that is running does nothing.
// - Deactivating the owner's entity stops its routines; destroying the entity frees them (the coroutine
//   frame is destroyed without resuming). A routine cannot be started while its entity is inactive.
// - Within one routine step, routines resume in this order: waits of seconds (earliest due first), then
//   next-frame waits, then conditions, each in the order the waits began.
// - A made routine lives until it ends or its entity is destroyed; dropping its handle does not end it.
// Handles carry a generation: a handle to a routine that has ended reads as not alive, and Start, Stop
// and co_await on it do nothing (co_await goes on at once).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "engine/routine/Coroutine.hpp"

namespace engine {

class Component;
class RoutineSystem;

// What a routine function returns; hand it to RoutineObject or StartRoutine.
class Routine {
public:
    struct promise_type {
        RoutineSystem* system = nullptr;
        std::uint32_t slot = 0;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// A handle to a routine owned by a component. Copies name the same routine.
class RoutineObject {
public:
    RoutineObject() = default;
    // Makes the routine without starting it.
    RoutineObject(Component& owner, Routine routine);

    // Runs it now (the first time) or resumes it after the wait it was stopped at. False when it was
    // already running, has ended, or its entity is inactive.
    bool Start();
    void Stop();
    // Started, not stopped, not ended.
    bool IsRunning() const;
    // Not yet ended (made, running or stopped).
    bool IsAlive() const;

    bool operator==(const RoutineObject&) const = default;

    // Awaiting a routine: see the contract above.
    bool await_ready() const { return !IsAlive(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineSystem;
    RoutineObject(RoutineSystem* system, std::uint32_t slot, std::uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}

    RoutineSystem* system_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Makes and starts a routine in one call.
RoutineObject StartRoutine(Component& owner, Routine routine);
// Stops every routine of the component.
void StopRoutines(Component& owner);

}  // namespace engine
