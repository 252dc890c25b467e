// Resumes routines by the contract of Routine.hpp and frees their frames with their entities.
#include "engine/routine/RoutineSystem.hpp"

#include "engine/scene/SlotList.hpp"

#include <algorithm>

namespace engine {

namespace {

// The standard heap keeps its greatest element in front, so ranking the later wait as greater puts
// the earliest due there. Equal due times fall back to order: of two waits due at 2.0, order 3
// comes out before order 5.
bool Later(const auto& a, const auto& b) { return a.due > b.due || (a.due == b.due && a.order > b.order); }

}  // namespace

RoutineSystem::~RoutineSystem() {
    for (Slot& s : slots_)
        if (s.state != State::Free && s.handle) s.handle.destroy();
}

bool RoutineSystem::Valid(std::uint32_t slot, std::uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].generation == generation && slots_[slot].state != State::Free;
}

// A wait that is broken off leaves its entry in the queue, and this test weeds it out when the
// entry is met. Resume, Stop and FreeSlot each raise the ticket, so an entry armed at ticket 4 no
// longer counts once the slot reads 5.
bool RoutineSystem::Waiting(const Pending& p) const {
    const Slot& s = slots_[p.slot];
    return s.state == State::Running && s.ticket == p.ticket && !s.executing;
}

// Takes the coroutine frame over from the Routine, whose destructor then finds nothing to destroy.
// The promise gets its system and slot before the first resume, because the awaitables reach the
// system through it.
RoutineObject RoutineSystem::Adopt(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t index = TakeSlot(slots_, freeSlots_);
    Slot& s = slots_[index];
    s.handle = h;
    s.state = State::Made;
    s.owner = &owner;
    s.entity = owner.entity().ref();
    Link(index);
    h.promise().system = this;
    h.promise().slot = index;
    ++alive_;
    return RoutineObject(this, index, s.generation);
}

bool RoutineSystem::Start(std::uint32_t slot, std::uint32_t generation) {
    if (!Valid(slot, generation)) return false;
    Slot& s = slots_[slot];
    if (s.state == State::Running) return false;
    Entity* e = s.entity.get();
    if (e == nullptr || !e->activeInHierarchy() || e->destroyPending()) return false;
    // Set before Resume, since a co_await in the routine arms its wait only while the state is
    // Running.
    s.state = State::Running;
    Resume(slot);
    return true;
}

void RoutineSystem::Stop(std::uint32_t slot, std::uint32_t generation) {
    if (!Valid(slot, generation) || slots_[slot].state != State::Running) return;
    slots_[slot].state = State::Stopped;
    // Makes the armed wait stale, so the routine stays suspended until Start resumes it past that
    // wait.
    ++slots_[slot].ticket;
    EndWaitersOf(slot);
}

bool RoutineSystem::IsRunning(std::uint32_t slot, std::uint32_t generation) const {
    return Valid(slot, generation) && slots_[slot].state == State::Running;
}

bool RoutineSystem::IsAlive(std::uint32_t slot, std::uint32_t generation) const { return Valid(slot, generation); }

void RoutineSystem::StopAllOf(const Component& owner) {
    std::vector<std::uint32_t> own = RoutinesOf(owner.entity().ref());
    // The list covers the whole entity, so the owner is compared too. The state is read afresh
    // because an earlier Stop may have ended a later entry.
    for (std::uint32_t i : own)
        if (slots_[i].state == State::Running && slots_[i].owner == &owner) Stop(i, slots_[i].generation);
}

void RoutineSystem::Link(std::uint32_t slot) {
    std::uint32_t index = slots_[slot].entity.id().index;
    if (index >= firstOfEntity_.size()) firstOfEntity_.resize(index + 1, kNone);
    Slot& s = slots_[slot];
    s.prevOfEntity = kNone;
    s.nextOfEntity = firstOfEntity_[index];
    if (s.nextOfEntity != kNone) slots_[s.nextOfEntity].prevOfEntity = slot;
    firstOfEntity_[index] = slot;
}

// A slot without a predecessor is the head of its chain, found through the slot's entity, so this
// must run before FreeSlot clears that reference.
void RoutineSystem::Unlink(std::uint32_t slot) {
    Slot& s = slots_[slot];
    if (s.prevOfEntity != kNone) slots_[s.prevOfEntity].nextOfEntity = s.nextOfEntity;
    else firstOfEntity_[s.entity.id().index] = s.nextOfEntity;
    if (s.nextOfEntity != kNone) slots_[s.nextOfEntity].prevOfEntity = s.prevOfEntity;
    s.prevOfEntity = s.nextOfEntity = kNone;
}

// Callers walk a copy: stopping or ending one routine can end others of the same entity.
const std::vector<std::uint32_t>& RoutineSystem::RoutinesOf(const EntityRef& entity) {
    ofEntityScratch_.clear();
    std::uint32_t index = entity.id().index;
    if (index < firstOfEntity_.size())
        for (std::uint32_t i = firstOfEntity_[index]; i != kNone; i = slots_[i].nextOfEntity)
            if (slots_[i].entity == entity) ofEntityScratch_.push_back(i);  // another scene's entity may share the index
    // Link puts each routine at the head, so linking slots 4, 2 and 7 gives the chain 7, 2, 4;
    // sorting makes it 2, 4, 7.
    std::sort(ofEntityScratch_.begin(), ofEntityScratch_.end());
    return ofEntityScratch_;
}

RoutineSystem::Pending RoutineSystem::Arm(std::uint32_t slot) { return {slot, slots_[slot].ticket}; }

void RoutineSystem::WaitSeconds(std::uint32_t slot, float seconds) {
    if (slots_[slot].state != State::Running) return;  // stopped while running: it stays at this wait
    Pending p = Arm(slot);
    timed_.push_back({runtime_->time().time + static_cast<double>(seconds), order_++, p.slot, p.ticket});
    std::push_heap(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
}

void RoutineSystem::WaitNextFrame(std::uint32_t slot) {
    if (slots_[slot].state != State::Running) return;
    // The frame is kept so that a wait begun in Update of frame 7 is passed over by that frame's
    // routine step and resumed in frame 8. With -1, even the step of frame 0 counts as later.
    slots_[slot].armedFrame = runtime_->firstFrameRun() ? runtime_->time().frameCount : -1;
    nextFrame_.push_back(Arm(slot));
}

void RoutineSystem::WaitUntil(std::uint32_t slot, const std::function<bool()>* condition) {
    if (slots_[slot].state != State::Running) return;
    // Points into the awaitable, which lives in the suspended coroutine's frame; Resume clears it
    // before the routine goes on and the awaitable dies.
    slots_[slot].condition = condition;
    slots_[slot].armedStep = step_;
    until_.push_back(Arm(slot));
}

void RoutineSystem::WaitFor(std::uint32_t slot, std::uint32_t otherSlot, std::uint32_t otherGeneration) {
    if (!Valid(otherSlot, otherGeneration)) return;
    if (slots_[otherSlot].state == State::Stopped) {
        // The waiting routine is still executing here, so End only marks it doomed and Resume
        // frees it once it has suspended.
        End(slot);
        return;
    }
    if (slots_[slot].state != State::Running) return;
    slots_[otherSlot].waiters.push_back({slot, slots_[slot].generation, slots_[slot].ticket});
}

void RoutineSystem::Resume(std::uint32_t slot) {
    {
        Slot& s = slots_[slot];
        // Whatever wait the routine was armed for is now over, so its remaining queue entries must
        // stop matching.
        ++s.ticket;
        s.condition = nullptr;
        s.executing = true;
    }
    Routine::Handle h = slots_[slot].handle;
    h.resume();
    slots_[slot].executing = false;  // by index again: the routine may have made others
    // The final suspend keeps a finished frame in existence, which is what allows done to be asked
    // here and leaves the destroying to FreeSlot.
    if (h.done()) Finish(slot);
    else if (slots_[slot].doomed) End(slot);
}

void RoutineSystem::FreeSlot(std::uint32_t slot) {
    Slot& s = slots_[slot];
    Routine::Handle h = s.handle;
    Unlink(slot);
    s.handle = nullptr;
    s.state = State::Free;
    s.doomed = false;
    s.owner = nullptr;
    s.entity = EntityRef();
    s.condition = nullptr;
    ++s.generation;
    ++s.ticket;  // kept across reuse, so that stale queue entries never match a new routine
    freeSlots_.push_back(slot);
    --alive_;
    // Comes last because destroying the frame runs the destructors of the routine's locals, and by
    // then the slot's bookkeeping is complete.
    if (h) h.destroy();
}

void RoutineSystem::Finish(std::uint32_t slot) {
    std::vector<Waiter> waiters = std::move(slots_[slot].waiters);
    slots_[slot].waiters.clear();
    // Freed before the waiters resume, so they already see this routine as not alive. They run in
    // the order they began waiting.
    FreeSlot(slot);
    for (const Waiter& w : waiters)
        if (Valid(w.slot, w.generation) && Waiting({w.slot, w.ticket})) Resume(w.slot);
}

void RoutineSystem::End(std::uint32_t slot) {
    // A coroutine's frame cannot be destroyed while its body is running, so the ending is put off
    // until control returns to Resume.
    if (slots_[slot].executing) {
        slots_[slot].doomed = true;
        return;
    }
    EndWaitersOf(slot);
    FreeSlot(slot);
}

void RoutineSystem::EndWaitersOf(std::uint32_t slot) {
    std::vector<Waiter> waiters = std::move(slots_[slot].waiters);
    slots_[slot].waiters.clear();
    // Ending a waiter ends its own waiters in turn. One that was stopped meanwhile has a newer
    // ticket and is spared.
    for (const Waiter& w : waiters)
        if (Valid(w.slot, w.generation) && slots_[w.slot].ticket == w.ticket) End(w.slot);
}

void RoutineSystem::RoutineStep() {
    ++step_;
    double now = runtime_->time().time;
    std::int64_t frame = runtime_->time().frameCount;

    dueScratch_.clear();
    auto later = [](const Timed& a, const Timed& b) { return Later(a, b); };
    // The due waits are all taken out before the first is resumed, so a zero-second wait begun by
    // a resumed routine lands in timed_ and is met in the next step.
    while (!timed_.empty() && timed_.front().due <= now + Time::kEpsilon) {
        std::pop_heap(timed_.begin(), timed_.end(), later);
        dueScratch_.push_back(timed_.back());
        timed_.pop_back();
    }
    for (const Timed& t : dueScratch_)
        if (Waiting({t.slot, t.ticket})) Resume(t.slot);

    scratch_.clear();
    // Swapping leaves nextFrame_ empty to collect waits begun during the loop, while the loop
    // walks a list that no resumed routine adds to.
    scratch_.swap(nextFrame_);
    for (const Pending& p : scratch_) {
        if (!Waiting(p)) continue;
        if (slots_[p.slot].armedFrame < frame) Resume(p.slot);
        else nextFrame_.push_back(p);
    }

    scratch_.clear();
    scratch_.swap(until_);
    for (const Pending& p : scratch_) {
        if (!Waiting(p)) continue;
        const Slot& s = slots_[p.slot];
        // A condition first checked in this same step waits for the next one. Waiting is asked
        // again before the entry is kept, because the condition itself may have stopped or ended
        // the routine.
        if (s.armedStep < step_ && (s.condition == nullptr || (*s.condition)())) Resume(p.slot);
        else if (Waiting(p)) until_.push_back(p);
    }
    scratch_.clear();
}

void RoutineSystem::OnEntityDeactivated(Entity& entity) {
    std::vector<std::uint32_t> own = RoutinesOf(EntityRef(&entity));
    // Routines that were made but not started are left as they are, and can be started once the
    // entity is active again.
    for (std::uint32_t i : own)
        if (slots_[i].state == State::Running) Stop(i, slots_[i].generation);
}

void RoutineSystem::OnEntityDestroyed(Entity& entity) {
    std::vector<std::uint32_t> own = RoutinesOf(EntityRef(&entity));
    // Made and stopped routines go too. An earlier End may already have freed a later entry that
    // was waiting on it, hence the check.
    for (std::uint32_t i : own)
        if (slots_[i].state != State::Free) End(i);
}

// ---------------------------------------------------------------- the routine types

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

// Frees only a routine that was never handed over; after Release the handle is null.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const { h.promise().system->WaitSeconds(h.promise().slot, seconds); }
void NextFrame::await_suspend(Routine::Handle h) const { h.promise().system->WaitNextFrame(h.promise().slot); }
void WaitUntil::await_suspend(Routine::Handle h) const { h.promise().system->WaitUntil(h.promise().slot, &condition); }

RoutineObject::RoutineObject(Component& owner, Routine routine) {
    *this = owner.runtime().system<RoutineSystem>().Adopt(owner, std::move(routine));
}

bool RoutineObject::Start() { return system_ && system_->Start(slot_, generation_); }
void RoutineObject::Stop() {
    if (system_) system_->Stop(slot_, generation_);
}
bool RoutineObject::IsRunning() const { return system_ && system_->IsRunning(slot_, generation_); }
bool RoutineObject::IsAlive() const { return system_ && system_->IsAlive(slot_, generation_); }

void RoutineObject::await_suspend(Routine::Handle h) const {
    h.promise().system->WaitFor(h.promise().slot, slot_, generation_);
}

RoutineObject StartRoutine(Component& owner, Routine routine) {
    RoutineObject r(owner, std::move(routine));
    // The routine may run to its end inside this call, in which case the returned handle already
    // reads as not alive.
    r.Start();
    return r;
}

void StopRoutines(Component& owner) {
    if (auto* system = owner.runtime().findSystem<RoutineSystem>()) system->StopAllOf(owner);
}

}  // namespace engine
