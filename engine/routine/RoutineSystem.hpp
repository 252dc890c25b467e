// The routine system: owns the coroutine frames of every routine and resumes them in the routine step
// (step 5 of the frame). The contract is written in Routine.hpp. Waits of seconds sit in a queue ordered
// by due time, so a frame costs what the due routines cost, not what the sleeping ones do; each entity's
// routines are chained together, so deactivating or destroying an entity touches only its own. Every
// runtime made by MakeRuntime has one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

class RoutineSystem : public System {
public:
    static constexpr const char* kName = "RoutineSystem";
    explicit RoutineSystem(Runtime& runtime) : runtime_(&runtime) {}
    ~RoutineSystem() override;

    void RoutineStep() override;
    void OnEntityDeactivated(Entity& entity) override;
    void OnEntityDestroyed(Entity& entity) override;

    std::size_t aliveCount() const { return alive_; }

    // For RoutineObject and the awaitables.
    RoutineObject Adopt(Component& owner, Routine routine);
    bool Start(std::uint32_t slot, std::uint32_t generation);
    void Stop(std::uint32_t slot, std::uint32_t generation);
    bool IsRunning(std::uint32_t slot, std::uint32_t generation) const;
    bool IsAlive(std::uint32_t slot, std::uint32_t generation) const;
    void StopAllOf(const Component& owner);
    void WaitSeconds(std::uint32_t slot, float seconds);
    void WaitNextFrame(std::uint32_t slot);
    void WaitUntil(std::uint32_t slot, const std::function<bool()>* condition);
    void WaitFor(std::uint32_t slot, std::uint32_t otherSlot, std::uint32_t otherGeneration);

private:
    enum class State : std::uint8_t { Free, Made, Running, Stopped };
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Waiter {
        std::uint32_t slot, generation, ticket;
    };
    struct Slot {
        Routine::Handle handle;
        std::uint32_t generation = 1;
        State state = State::Free;
        bool executing = false;
        bool doomed = false;  // ended while executing: freed when it suspends
        std::uint32_t ticket = 0;  // changes whenever the routine resumes or is stopped
        const Component* owner = nullptr;
        EntityRef entity;
        std::int64_t armedFrame = 0;   // frame in which a next-frame wait began (-1: before the first)
        std::uint64_t armedStep = 0;   // routine step count when a condition wait began
        const std::function<bool()>* condition = nullptr;
        std::vector<Waiter> waiters;
        // The chain of the routines whose entity has the same index in its scene's table.
        std::uint32_t prevOfEntity = kNone, nextOfEntity = kNone;
    };
    struct Timed {
        double due;
        std::uint64_t order;
        std::uint32_t slot, ticket;
    };
    struct Pending {
        std::uint32_t slot, ticket;
    };

    bool Waiting(const Pending& p) const;
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void End(std::uint32_t slot);
    void EndWaitersOf(std::uint32_t slot);
    void FreeSlot(std::uint32_t slot);
    bool Valid(std::uint32_t slot, std::uint32_t generation) const;
    Pending Arm(std::uint32_t slot);
    void Link(std::uint32_t slot);
    void Unlink(std::uint32_t slot);
    // The live routines of `entity`, in slot order (the order a scan of every slot would meet them in,
    // which decides who ends whom when one waits on another).
    const std::vector<std::uint32_t>& RoutinesOf(const EntityRef& entity);

    Runtime* runtime_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Timed> timed_;  // a min-heap on (due, order)
    std::vector<Pending> nextFrame_, until_;
    std::vector<Pending> scratch_;
    std::vector<Timed> dueScratch_;
    std::vector<std::uint32_t> firstOfEntity_;  // by entity index: the first routine of the chain, or kNone
    std::vector<std::uint32_t> ofEntityScratch_;
    std::uint64_t order_ = 0;
    std::uint64_t step_ = 0;
    std::size_t alive_ = 0;
};

}  // namespace engine
