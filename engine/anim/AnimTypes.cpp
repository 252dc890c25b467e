/*
 * Connects animation to the engine: the component type goes into a type registry, while the
 * stepping system and controller loader go into a runtime.
 */
#include "engine/anim/AnimTypes.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) { Animator::Register(registry); }

void InstallAnim(Runtime& runtime) {
    runtime.AddSystem<AnimatorSystem>();
    RegisterControllerAssets(runtime.resources());
}

}  // namespace engine
