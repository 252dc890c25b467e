/*
 * Registers eight component types with the type registry and, separately, prepares a runtime for
 * rendering. InstallRender adds the render world, the asset kinds and a screen point provider that
 * looks up the main camera at each call. The provider holds the runtime by reference, so it must
 * not outlive it.
 */
#include "engine/render/RenderTypes.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/CameraRig.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    SpriteRenderer::Register(registry);
    ParticleSystem::Register(registry);
    MeshRenderer::Register(registry);
    SkyRenderer::Register(registry);
    CameraRig::Register(registry);
    CameraRigPostProcessing::Register(registry);
    PostProcessVolume::Register(registry);
    FullScreenEffect::Register(registry);
}

void InstallRender(Runtime& runtime) {
    runtime.AddSystem<RenderWorld>();
    RegisterRenderAssetKinds(runtime.resources(), runtime.config().generatedDir);
    runtime.AddScreenPointProvider([&runtime](Entity& e, Vector2& out) {
        Camera* cam = Camera::Main(runtime);
        if (!cam) return false;
        Vector3 p = cam->WorldToScreenPoint(e.transform().position());
        // Zero or negative depth means level with or behind the camera, so no screen point is
        // given.
        if (p.z <= 0) return false;
        out = {p.x, p.y};
        return true;
    });
}

}  // namespace engine
