#include "engine/anim/AnimatorSystem.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), &animator), animators_.end());
}

void AnimatorSystem::EndOfFrame() {
    // Events may deactivate or add animators: step a copy, skipping those that left meanwhile.
    std::vector<Animator*> step = animators_;
    double now = runtime_.time().time;
    for (Animator* a : step)
        if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->Step(now);
}

}  // namespace engine
