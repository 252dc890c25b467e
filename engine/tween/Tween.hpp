// Tweens: one property of one target, from its value when the tween starts to an end value, over a
// duration, through an easing curve (kDefaultEase, out-quad, unless one is set).
//
// Timing (all on the frame clock's game time, never on summed steps):
// - A tween made at any moment of frame k takes frame k's time T as its start.
// - Its first step reads the start value. A tween made before the tween step of frame k (in Start,
//   Update, a routine) takes its first step in that same tween step, at elapsed 0; one made during the
//   tween step (inside a completion callback) or after it (LateUpdate) takes its first step next frame.
// - It completes in the first tween step whose elapsed time >= duration - Time::kEpsilon: it is then set
//   exactly to its end value and its completion callback runs, inside the tween step. A zero-duration
//   tween therefore completes in its first step, and a 0.5 s tween made in the frame at T completes in
//   the frame at T + 0.5; a chain of tweens started from completion callbacks adds its durations exactly.
// - Loops (SetLoops) restart from the start values; a tween of n loops completes after n x duration, an
//   endless one (-1) never completes by itself.
// - Tweens step in the order they were made; so do their callbacks within one frame.
//
// Lifetime: every tween is bound to the entity of its target and dies with it (no further writes, no
// callback); SetLink binds it to one more entity. Killing stops a tween where it is, or, with
// complete = true, sets its end value and runs its completion callback at once. Tweens of an inactive
// entity keep running (activity is about components, not about what is being animated). Handles carry a
// generation, so a handle to a finished or killed tween reads as inactive and every call on it is ignored.
//
// Other layers build their tweens (alpha of sprites, images, texts and canvas groups, anchored positions,
// volumes) on TweenFloat / TweenVector2 / TweenVector3 / TweenColor: a getter and a setter of the value,
// the entity the tween lives and dies with, and the target object that KillTweensOf matches.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Math.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Entity;
class Runtime;
class TweenSystem;

namespace detail {
class TweenNode;
}

class Tween {
public:
    Tween() = default;

    // True from creation until the tween completes or is killed (or its entity is destroyed).
    bool IsActive() const { return node() != nullptr; }
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    // Number of loops, each restarting from the start values; -1 loops forever.
    Tween& SetLoops(int loops);
    // Binds the tween to the lifetime of one more entity.
    Tween& SetLink(Entity& entity);
    Tween& OnComplete(std::function<void()> callback);
    // Stops the tween; with `complete`, first sets its end value and runs its completion callback.
    void Kill(bool complete = false);

    bool operator==(const Tween& other) const = default;

protected:
    friend class TweenSystem;
    friend class Sequence;
    Tween(TweenSystem* system, std::uint32_t slot, std::uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    detail::TweenNode* node() const;

    TweenSystem* system_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// The generic core. `owner` is the entity the target belongs to; `target` the object that
// KillTweensOf(target) matches (a component, a transform); the getter is read at the first step.
Tween TweenFloat(Entity& owner, const void* target, std::function<float()> get, std::function<void(float)> set,
                 float end, float duration);
Tween TweenVector2(Entity& owner, const void* target, std::function<Vector2()> get,
                   std::function<void(Vector2)> set, Vector2 end, float duration);
Tween TweenVector3(Entity& owner, const void* target, std::function<Vector3()> get,
                   std::function<void(Vector3)> set, Vector3 end, float duration);
Tween TweenColor(Entity& owner, const void* target, std::function<Color()> get, std::function<void(Color)> set,
                 Color end, float duration);

// Kills every tween acting on `target`, and every sequence holding one (a sequence is one tween for
// killing); with `complete`, each first completes. Returns how many were killed.
int KillTweensOf(Runtime& runtime, const void* target, bool complete = false);

}  // namespace engine
