// The tween system: owns every running tween and advances them in the tween step of the frame (step 6,
// after the timed routines, before LateUpdate). The timing contract is written in Tween.hpp; here is
// where it is kept. Every runtime made by MakeRuntime has one.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "engine/scene/Runtime.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/detail/TweenNode.hpp"

namespace engine {

class TweenSystem : public System {
public:
    static constexpr const char* kName = "TweenSystem";
    explicit TweenSystem(Runtime& runtime) : runtime_(&runtime) {}
    ~TweenSystem() override;

    Runtime& runtime() const { return *runtime_; }
    std::size_t activeCount() const { return activeCount_; }

    void TweenStep() override;
    void OnEntityDestroyed(Entity& entity) override;

    int KillTweensOf(const void* target, bool complete);

    // For the tween factories: a node built in the pool, started now (its first step is the next tween
    // step that begins after this call).
    template <class T, class... Args>
    T& Make(Args&&... args);
    Tween Start(detail::TweenNode& node);
    detail::TweenNode* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    std::function<void()>* CompletionOf(std::uint32_t slot, std::uint32_t generation);
    void Kill(detail::TweenNode& node, bool complete);
    // Takes a running tween out of the frame loop to be driven by a sequence; its handle goes stale and
    // its completion callback passes to `callback`.
    bool Adopt(detail::TweenNode& node, std::function<void()>& callback);
    void Free(detail::TweenNode& node);

private:
    struct Slot {
        detail::TweenNode* node = nullptr;
        std::uint32_t generation = 1;
        std::function<void()> onComplete;
    };
    // Out of the slots and the frame loop; returns the completion callback.
    std::function<void()> Release(detail::TweenNode& node);
    void Compact();
    void Leave();

    Runtime* runtime_;
    detail::NodePool pool_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<detail::TweenNode*> active_;  // in order of creation; null where one was removed
    std::vector<detail::TweenNode*> graveyard_;  // freed once no callback is running
    std::size_t activeCount_ = 0;
    std::size_t holes_ = 0;
    int busy_ = 0;
};

template <class T, class... Args>
T& TweenSystem::Make(Args&&... args) {
    void* block = pool_.Allocate(sizeof(T));
    T* node = new (block) T(std::forward<Args>(args)...);
    node->blockSize = static_cast<std::uint32_t>(sizeof(T));
    return *node;
}

// The tween system of a runtime.
TweenSystem& Tweens(Runtime& runtime);

}  // namespace engine
