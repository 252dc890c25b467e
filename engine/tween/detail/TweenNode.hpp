// Internals of the tween layer, no promise: the node every tween, punch, path and sequence is built on,
// and the pool their memory comes from so that starting a tween after warm-up allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/Ref.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {
class TweenSystem;
}

namespace engine::detail {

class TweenNode {
public:
    TweenNode() = default;
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // Reads the start values from the target; runs once, in the node's first step.
    virtual void Begin() {}
    // Puts the target where it is `elapsed` seconds into the node (0 <= elapsed <= TotalDuration());
    // `atEnd` is set exactly once, in the step that finishes the node, and must land on the end value.
    virtual void Goto(double elapsed, bool atEnd);
    // The value for an eased share of one loop (1 only for the end of a loop).
    virtual void Apply(float eased) { (void)eased; }
    virtual bool ActsOn(const void* target) const { return target != nullptr && target == target_; }
    // Children (of sequences) bound to a destroyed entity stop acting.
    virtual void ForgetEntity(const EntityRef& entity) { (void)entity; }
    virtual double TotalDuration() const;

    // What every frame reads comes first, so that a running tween touches as few cache lines as it can.
    double startTime = 0;
    float duration = 0;
    int loops = 1;  // < 0: endless
    Ease ease = kDefaultEase;
    bool begun = false;
    bool dead = false;
    bool nested = false;
    bool plain = true;  // false for nodes that drive other nodes (sequences)
    std::uint32_t slot = 0;
    std::uint32_t activeIndex = 0;
    std::uint32_t blockSize = 0;

    const void* target_ = nullptr;  // what "kill the tweens of this target" matches
    EntityRef owner;                // the node dies with this entity (the target's entity)
    EntityRef link;                 // and with this one, when bound to another entity
    // The completion callback lives with the handle's slot (or the sequence's item), not here.
};

// Fixed-size blocks in size classes of 64 bytes, kept on free lists once released.
class NodePool {
public:
    NodePool() = default;
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void* Allocate(std::size_t size);
    void Release(void* block, std::size_t size);

private:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kClasses = 8;  // blocks up to 512 bytes; larger ones use the heap
    static constexpr std::size_t kBlocksPerChunk = 256;
    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* free_[kClasses] = {};
    struct Chunk {
        Chunk* next;
    };
    Chunk* chunks_ = nullptr;
};

}  // namespace engine::detail
