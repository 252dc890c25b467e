/*
 * Animates one float of a material over transitionTime seconds. The two start methods each launch
 * a routine, and both routines send their values through Write. They share the material but no
 * timer, as each keeps its elapsed or remaining time in a local variable.
 */
#include "game/menus/TransitionPostEffect.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/time/Time.hpp"

namespace game {

void TransitionPostEffect::Register(engine::TypeRegistry& registry) {
    registry.Add<TransitionPostEffect>("TransitionPostEffect")
        .Field("postEffectMaterial", &TransitionPostEffect::postEffectMaterial)
        .Field("transitionTime", &TransitionPostEffect::transitionTime)
        .Property("_progressId", [](const TransitionPostEffect& c) { return c._progressId; })
        .Op("Transition", &TransitionPostEffect::StartTransition)
        .Op("Transition2", &TransitionPostEffect::StartTransition2);
}

void TransitionPostEffect::StartTransition() { engine::StartRoutine(*this, Transition()); }

void TransitionPostEffect::StartTransition2() { engine::StartRoutine(*this, Transition2()); }

void TransitionPostEffect::Write(float progress) {
    if (postEffectMaterial) postEffectMaterial->SetFloat(_progressId, progress);
}

engine::Routine TransitionPostEffect::Transition2() {
    double t = 0;
    // With transitionTime 2 and frames of 0.5 s this writes 0, 0.25, 0.5 and 0.75. A
    // transitionTime of 0 never enters the loop, so the division is not reached.
    while (t < transitionTime - engine::Time::kEpsilon) {
        Write(static_cast<float>(t / transitionTime));
        co_await engine::NextFrame{};
        t += runtime().time().deltaTimeExact;
    }
    Write(1);
}

engine::Routine TransitionPostEffect::Transition() {
    double timer = transitionTime;
    while (timer > engine::Time::kEpsilon) {
        Write(static_cast<float>(timer / transitionTime));
        co_await engine::NextFrame{};
        timer -= runtime().time().deltaTimeExact;
    }
    // The last step may take the timer below 0, so the end value is written outright.
    Write(0);
}

}  // namespace game
