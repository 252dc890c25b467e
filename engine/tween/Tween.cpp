// Tween handles and the generic value tweens.
#include "engine/tween/Tween.hpp"

#include "engine/scene/Entity.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/detail/ValueNode.hpp"

namespace engine {

// Turns a handle into its live node and builds the tweens that run through a getter and a setter.
// A handle holds a system, a slot and a generation, and it is resolved anew on each call instead
// of keeping a node pointer. When that yields null, the setters and Kill do nothing, and the
// setters still return the handle so that chains go on. The typed value tweens all pass through
// StartValue, which fills a node before starting it.
detail::TweenNode* Tween::node() const { return system_ ? system_->Resolve(slot_, generation_) : nullptr; }

Tween& Tween::SetEase(Ease ease) {
    if (auto* n = node()) n->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    // Any negative count is stored as -1, so -5 and -1 mean the same; 0 and above are kept as
    // given.
    if (auto* n = node()) n->loops = loops < 0 ? -1 : loops;
    return *this;
}

Tween& Tween::SetLink(Entity& entity) {
    if (auto* n = node()) n->link = EntityRef(&entity);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Assigns to the stored callback, so a second OnComplete replaces the first instead of adding
    // to it.
    if (auto* slot = system_ ? system_->CompletionOf(slot_, generation_) : nullptr) *slot = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    // A node was found only if system_ is set, so it needs no check of its own.
    if (auto* n = node()) system_->Kill(*n, complete);
}

namespace {

// T is the value's type and Param the type the setter takes.
template <class T, class Param>
Tween StartValue(Entity& owner, const void* target, std::function<T()> get, std::function<void(Param)> set, T end,
                 float duration) {
    TweenSystem& system = Tweens(owner.runtime());
    auto& node = system.Make<detail::ValueNode<T, Param>>();
    node.get = std::move(get);
    node.set = std::move(set);
    // Only the end is stored; the start comes from `get`, not from the caller.
    node.to = end;
    node.duration = duration;
    node.owner = EntityRef(&owner);
    // An opaque address used to find the tween again, as in KillTweensOf; the value itself is
    // reached through `get` and `set`.
    node.target_ = target;
    return system.Start(node);
}

}  // namespace

Tween TweenFloat(Entity& owner, const void* target, std::function<float()> get, std::function<void(float)> set,
                 float end, float duration) {
    return StartValue<float, float>(owner, target, std::move(get), std::move(set), end, duration);
}

Tween TweenVector2(Entity& owner, const void* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                   Vector2 end, float duration) {
    return StartValue<Vector2, Vector2>(owner, target, std::move(get), std::move(set), end, duration);
}

Tween TweenVector3(Entity& owner, const void* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                   Vector3 end, float duration) {
    return StartValue<Vector3, Vector3>(owner, target, std::move(get), std::move(set), end, duration);
}

Tween TweenColor(Entity& owner, const void* target, std::function<Color()> get, std::function<void(Color)> set,
                 Color end, float duration) {
    return StartValue<Color, Color>(owner, target, std::move(get), std::move(set), end, duration);
}

int KillTweensOf(Runtime& runtime, const void* target, bool complete) {
    auto* system = runtime.findSystem<TweenSystem>();
    // A runtime without a tween system has nothing to kill, so the result is 0.
    return system ? system->KillTweensOf(target, complete) : 0;
}

}  // namespace engine
