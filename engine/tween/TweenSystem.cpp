// Keeps the tween timing contract of Tween.hpp: start times, first steps, completion frames, and the
// deferred freeing that makes killing safe from inside any callback.
#include "engine/tween/TweenSystem.hpp"

#include "engine/scene/SlotList.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace detail {

// A loop count of 0 counts as one pass, and three loops of 0.5 s give 1.5. The infinity for
// endless tweens makes the end test in TweenStep fail in every frame.
double TweenNode::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * std::max(loops, 1);
}

void TweenNode::Goto(double elapsed, bool atEnd) {
    // Returning here for a zero duration also keeps the divisions by `d` below away from zero.
    if (atEnd || duration <= 0.0f) {
        Apply(1.0f);
        return;
    }
    double d = duration;
    double local = elapsed;
    if (loops != 1) {
        // Snap to a loop boundary within the epsilon, so that a loop ending on a frame restarts there.
        double n = std::floor((elapsed + Time::kEpsilon) / d);
        // With a duration of 0.5 and 1.2 s elapsed, n is 2, local 0.2 and raw 0.4. Just short of
        // 1.0 the epsilon already makes n 2, and the slightly negative remainder is raised to 0.
        local = std::max(0.0, elapsed - n * d);
    }
    float raw = static_cast<float>(std::clamp(local / d, 0.0, 1.0));
    Apply(Evaluate(ease, raw));
}

// Returns only the chunks and runs no node destructors, so nodes must have gone through Free
// before. Blocks above 512 bytes came straight from the heap and are not in this list.
NodePool::~NodePool() {
    while (chunks_ != nullptr) {
        Chunk* next = chunks_->next;
        ::operator delete(static_cast<void*>(chunks_));
        chunks_ = next;
    }
}

// Rounds the size up to a class: 100 bytes become class 2, a 128-byte block.
void* NodePool::Allocate(std::size_t size) {
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls > kClasses) return ::operator new(size);
    FreeBlock*& head = free_[cls - 1];
    if (head == nullptr) {
        // A chunk holds its link in the first block's room, then the blocks.
        std::size_t blockBytes = cls * kClassBytes;
        // The link takes a whole 64 bytes, so every block starts at a multiple of 64 from the
        // start of the chunk.
        auto* raw = static_cast<unsigned char*>(::operator new(kClassBytes + blockBytes * kBlocksPerChunk));
        auto* chunk = reinterpret_cast<Chunk*>(raw);
        chunk->next = chunks_;
        chunks_ = chunk;
        // Linking from the last block to the first leaves the lowest address at the head, so a new
        // chunk is handed out in memory order.
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(raw + kClassBytes + i * blockBytes);
            b->next = head;
            head = b;
        }
    }
    FreeBlock* b = head;
    head = b->next;
    return b;
}

// `size` must be the one given to Allocate, since it alone decides which list, or the heap, takes
// the block back.
void NodePool::Release(void* block, std::size_t size) {
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls > kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = free_[cls - 1];
    free_[cls - 1] = b;
}

}  // namespace detail

TweenSystem& Tweens(Runtime& runtime) { return runtime.system<TweenSystem>(); }

TweenSystem::~TweenSystem() {
    // The scene is already gone: free without writing to any target or running any callback.
    for (detail::TweenNode* n : active_)
        if (n) Free(*n);
    for (detail::TweenNode* n : graveyard_) Free(*n);
}

// Takes over the node and appends it, which keeps active_ in creation order. Nothing is read from
// the target yet; that waits for Begin.
Tween TweenSystem::Start(detail::TweenNode& node) {
    std::uint32_t index = TakeSlot(slots_, freeSlots_);
    slots_[index].node = &node;
    node.slot = index;
    node.startTime = runtime_->time().time;
    node.activeIndex = static_cast<std::uint32_t>(active_.size());
    active_.push_back(&node);
    ++activeCount_;
    return Tween(this, index, slots_[index].generation);
}

detail::TweenNode* TweenSystem::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.node : nullptr;
}

// The pointer leads into slots_, so it must not be kept across a call that can start a tween and
// grow the vector.
std::function<void()>* TweenSystem::CompletionOf(std::uint32_t slot, std::uint32_t generation) {
    return Resolve(slot, generation) ? &slots_[slot].onComplete : nullptr;
}

// Makes all handles stale and takes the node out of the frame loop, but neither frees it nor marks
// it dead; that is up to the caller. The callback is moved out first because the slot can be
// reused as soon as it is on the free list.
std::function<void()> TweenSystem::Release(detail::TweenNode& node) {
    Slot& s = slots_[node.slot];
    std::function<void()> callback = std::move(s.onComplete);
    s.onComplete = nullptr;
    s.node = nullptr;
    ++s.generation;
    freeSlots_.push_back(node.slot);
    // A tween started and killed at once leaves no hole behind.
    if (node.activeIndex + 1 == active_.size() && busy_ == 0) {
        active_.pop_back();
    } else {
        // While a loop is running the vector must not shrink, as the loop goes up to a count taken
        // earlier. A null entry also leaves the other nodes' activeIndex correct.
        active_[node.activeIndex] = nullptr;
        ++holes_;
    }
    --activeCount_;
    return callback;
}

void TweenSystem::Free(detail::TweenNode& node) {
    // Read before the destructor runs, because the size is stored in the node itself.
    std::size_t size = node.blockSize;
    node.~TweenNode();
    pool_.Release(&node, size);
}

// Pairs with each ++busy_. Only the outermost call frees, so a node killed in a callback stays
// valid for the loops still holding it.
void TweenSystem::Leave() {
    if (--busy_ > 0) return;
    for (detail::TweenNode* n : graveyard_) Free(*n);
    graveyard_.clear();
}

void TweenSystem::Kill(detail::TweenNode& node, bool complete) {
    if (node.dead) return;
    // Set before any setter or callback runs, so a kill of the same node from inside one returns
    // at once.
    node.dead = true;
    std::function<void()> callback = Release(node);
    ++busy_;
    if (complete) {
        // A tween killed before its first step has not read its start values yet.
        if (!node.begun) {
            node.begun = true;
            node.Begin();
        }
        double total = node.TotalDuration();
        // An endless tween has no finite total, so the duration of one loop stands in for it.
        node.Goto(std::isfinite(total) ? total : node.duration, true);
    } else {
        callback = nullptr;
    }
    graveyard_.push_back(&node);
    if (callback) callback();
    Leave();
}

bool TweenSystem::Adopt(detail::TweenNode& node, std::function<void()>& callback) {
    if (node.dead || node.nested) return false;
    callback = Release(node);
    node.nested = true;
    // The sequence will begin the node again, so start values are read when its turn comes, not
    // kept from an earlier step.
    node.begun = false;
    return true;
}

void TweenSystem::TweenStep() {
    double now = runtime_->time().time;
    ++busy_;
    // Tweens made by callbacks during this loop land beyond `count` and wait for the next frame.
    std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenNode* node = active_[i];
        if (node == nullptr) continue;
        if (!node->begun) {
            node->begun = true;
            node->Begin();
            // The getter read by Begin may have killed this very tween.
            if (node->dead) continue;
        }
        double elapsed = std::max(0.0, now - node->startTime);
        if (node->plain && node->loops == 1) {
            // The common case, without the general loop and sequence handling.
            double d = node->duration;
            // For 0.5 s started at 2.0, the frame at 2.25 passes 0.5 to the curve.
            if (elapsed < d - Time::kEpsilon) {
                node->Apply(Evaluate(node->ease, static_cast<float>(elapsed / d)));
                continue;
            }
            node->Apply(1.0f);
        } else {
            double total = node->TotalDuration();
            bool end = elapsed >= total - Time::kEpsilon;
            node->Goto(end ? total : elapsed, end);
            if (!end) continue;
        }
        // The setter may have killed the tween while the end value was written; Kill has then
        // already released and buried it.
        if (node->dead) continue;
        node->dead = true;
        std::function<void()> callback = Release(*node);
        graveyard_.push_back(node);
        if (callback) callback();
    }
    // Holes are closed only here, after the loop, since closing them shifts indices. The other
    // loops over active_ can run inside a callback of this one, so they leave their holes.
    Compact();
    Leave();
}

void TweenSystem::Compact() {
    if (holes_ == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        detail::TweenNode* n = active_[i];
        if (n == nullptr) continue;
        // Each survivor learns its new place: [A, null, B] becomes A at 0 and B at 1, in the same
        // order.
        n->activeIndex = static_cast<std::uint32_t>(out);
        active_[out++] = n;
    }
    active_.resize(out);
    holes_ = 0;
}

void TweenSystem::OnEntityDestroyed(Entity& entity) {
    EntityRef ref(&entity);
    ++busy_;
    std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenNode* n = active_[i];
        if (n == nullptr) continue;
        // An unset link is ruled out first, so it is not compared with the destroyed entity.
        if (n->owner == ref || (!n->link.IsNull() && n->link == ref)) Kill(*n, false);
        else n->ForgetEntity(ref);
    }
    Leave();
}

int TweenSystem::KillTweensOf(const void* target, bool complete) {
    if (target == nullptr) return 0;
    int killed = 0;
    ++busy_;
    // Tweens that completion callbacks start on the same target lie beyond this count and survive
    // the call.
    std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenNode* n = active_[i];
        if (n == nullptr || n->dead || !n->ActsOn(target)) continue;
        Kill(*n, complete);
        ++killed;
    }
    Leave();
    return killed;
}

}  // namespace engine
