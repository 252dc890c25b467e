#include "engine/EngineTypes.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/routine/RoutineSystem.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine {

// Each layer adds its registration here, one line each.
void RegisterEngineTypes(TypeRegistry& registry) {
    Camera::Register(registry);
}

bool InstallEngineServices(Runtime& runtime, std::string* error) {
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
    (void)error;
    return true;
}

}  // namespace engine
