// Steps every active animator at the end of the frame (frame step 7, after LateUpdate), in the order they
// became active.
#pragma once

#include "engine/scene/MemberList.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

class Animator;

class AnimatorSystem : public System {
public:
    static constexpr const char* kName = "AnimatorSystem";
    explicit AnimatorSystem(Runtime& runtime) : runtime_(runtime) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void EndOfFrame() override;

private:
    Runtime& runtime_;
    MemberList<Animator> animators_;
};

}  // namespace engine
