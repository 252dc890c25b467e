/*
 * Registers the sprite component's fields by name and works out its place in the world from the
 * sprite's size and the entity's transform. Without a sprite the size is zero, so the corners all
 * fall on one point.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

void SpriteRenderer::Register(TypeRegistry& registry) {
    registry.Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    Vector2 size = sprite ? sprite->worldSize() : Vector2{};
    Vector3 scale = t.lossyScale();
    // A mirrored entity has a negative scale, and fabs keeps the size positive: 200 pixels at x
    // scale -1.5 is 3 units wide.
    return {t.position(), {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y), 0}};
}

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    Vector2 size = sprite ? sprite->worldSize() : Vector2{};
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Transform& t = transform();
    return {t.TransformPoint({-hx, -hy, 0}), t.TransformPoint({hx, -hy, 0}), t.TransformPoint({hx, hy, 0}),
            t.TransformPoint({-hx, hy, 0})};
}

}  // namespace engine
