#include "engine/EngineTypes.hpp"

#include "engine/anim/AnimTypes.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/StoryTypes.hpp"

namespace engine {

// Each layer adds its registration here, one line each.
void RegisterEngineTypes(TypeRegistry& registry) {
    Camera::Register(registry);
    RegisterStoryTypes(registry);
    RegisterAnimTypes(registry);
}

bool InstallEngineServices(Runtime& runtime, std::string* error) {
    // Taps on entities land on their projection through the main camera.
    runtime.AddScreenPointProvider([&runtime](Entity& e, Vector2& out) {
        Camera* cam = Camera::Main(runtime);
        if (!cam) return false;
        Vector3 p = cam->WorldToScreenPoint(e.transform().position());
        if (p.z <= 0) return false;
        out = {p.x, p.y};
        return true;
    });
    InstallStory(runtime);
    InstallAnim(runtime);
    (void)error;
    return true;
}

}  // namespace engine
