/*
 * Fills the caller's type registry by passing the same reference to each layer's registration call
 * in turn, with no result to check and no state kept here between calls.
 */
#include "engine/EngineTypes.hpp"

#include "engine/anim/AnimTypes.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/scene/ActiveSwitch.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/UiTypes.hpp"
#include "engine/story/StoryTypes.hpp"
#include "engine/ui/UiTypes.hpp"

namespace engine {

// Each layer adds its registration here, one line each.
void RegisterEngineTypes(TypeRegistry& registry) {
    // ActiveSwitch and Camera are registered through their own Register; the calls after them go
    // through one free function per layer.
    ActiveSwitch::Register(registry);
    Camera::Register(registry);
    RegisterRenderTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAudioTypes(registry);
    RegisterUiTypes(registry);
    RegisterStoryTypes(registry);
    RegisterAnimTypes(registry);
}

}  // namespace engine
