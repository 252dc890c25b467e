/*
 * Hands the caller's registry to the static Register of each listed type, which adds its name and
 * fields, as SpriteRenderer::Register does. A render component joins the others by getting its own
 * line here.
 */
#include "engine/render/RenderTypes.hpp"

#include "engine/render/CameraRig.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/PostProcessVolume.hpp"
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

}  // namespace engine
