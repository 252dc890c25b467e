#include "engine/anim/AnimatorSystem.hpp"

#include "engine/anim/Animator.hpp"

namespace engine {

void AnimatorSystem::Add(Animator& animator) { animators_.Add(animator); }

void AnimatorSystem::Remove(Animator& animator) { animators_.Remove(animator); }

void AnimatorSystem::EndOfFrame() {
    // Events may deactivate or add animators: those that left meanwhile are skipped.
    double now = runtime_.time().time;
    animators_.Walk([now](Animator& a) { a.Step(now); });
}

}  // namespace engine
