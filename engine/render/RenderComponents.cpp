// Registration and small accessors of the renderers that only hold data.
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PostProcessVolume.hpp"

namespace engine {

// The registered strings are the names by which fields are known outside the code, so renaming a
// member does not require changing them.
void MeshRenderer::Register(TypeRegistry& registry) {
    registry.Add<MeshRenderer>("MeshRenderer")
        .Field("material", &MeshRenderer::material)
        .Field("mesh", &MeshRenderer::mesh)
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

void SkyRenderer::Register(TypeRegistry& registry) {
    registry.Add<SkyRenderer>("SkyRenderer").Field("material", &SkyRenderer::material).Field("size", &SkyRenderer::size);
}

// Both colours are read from the material at each call, so a change to it shows in the next list;
// without a material they fall back to white.
Color SkyRenderer::topColor() const { return material ? material->GetColor(kTopColor) : Color::White(); }
Color SkyRenderer::underColor() const { return material ? material->GetColor(kUnderColor) : Color::White(); }

void PostProcessVolume::Register(TypeRegistry& registry) {
    registry.Add<PostProcessVolume>("PostProcessVolume").Field("profile", &PostProcessVolume::profile);
}

// Only the material is registered: progress has no field of its own and lives in the material.
void FullScreenEffect::Register(TypeRegistry& registry) {
    registry.Add<FullScreenEffect>("FullScreenEffect").Field("material", &FullScreenEffect::material);
}

// Without a material the effect counts as not started.
float FullScreenEffect::progress() const { return material ? material->GetFloat(kProgress) : 0.0f; }

}  // namespace engine
