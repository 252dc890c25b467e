#include "engine/EngineTypes.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

// Each layer adds its registration here, one line each.
void RegisterEngineTypes(TypeRegistry& registry) {
    Camera::Register(registry);
    RegisterRenderTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAudioTypes(registry);
}

bool InstallEngineServices(Runtime& runtime, std::string* error) {
    InstallRenderServices(runtime);
    InstallAudio(runtime);
    // Taps on entities land on their projection through the main camera.
    runtime.AddScreenPointProvider([&runtime](Entity& e, Vector2& out) {
        Camera* cam = Camera::Main(runtime);
        if (!cam) return false;
        Vector3 p = cam->WorldToScreenPoint(e.transform().position());
        if (p.z <= 0) return false;
        out = {p.x, p.y};
        return true;
    });
    (void)error;
    return true;
}

}  // namespace engine
