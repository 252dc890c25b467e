#include "engine/EngineTypes.hpp"

#include "engine/app/WallClock.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/anim/AnimTypes.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/scene/ActiveSwitch.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/UiTypes.hpp"
#include "engine/story/StoryTypes.hpp"
#include "engine/routine/RoutineSystem.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine {

// Each layer adds its registration here, one line each.
void RegisterEngineTypes(TypeRegistry& registry) {
    ActiveSwitch::Register(registry);
    Camera::Register(registry);
    RegisterRenderTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAudioTypes(registry);
    RegisterUiTypes(registry);
    RegisterStoryTypes(registry);
    RegisterAnimTypes(registry);
}

bool InstallEngineServices(Runtime& runtime, std::string* error) {
    InstallRenderServices(runtime);
    InstallAudio(runtime);
    InstallUiServices(runtime);  // UI entities answer taps before the camera's projection does
    runtime.system<RoutineSystem>();
    runtime.system<TweenSystem>();
    // Taps on entities land on their projection through the main camera.
    runtime.AddScreenPointProvider([&runtime](Entity& e, Vector2& out) {
        Camera* cam = Camera::Main(runtime);
        if (!cam) return false;
        Vector3 p = cam->WorldToScreenPoint(e.transform().position());
        if (p.z <= 0) return false;
        out = {p.x, p.y};
        return true;
    });
    // The clock first: the store names a set-aside file after the time it reads.
    std::string clockError;
    if (!WallClock::Configure(runtime, runtime.config().now, clockError)) {
        if (error) *error = clockError;
        return false;
    }
    SettingsStore::Configure(runtime, runtime.config().dataDir);
    InstallStory(runtime);
    InstallAnim(runtime);
    return true;
}

}  // namespace engine
