// Draws a sprite as a quad in the entity's xy plane, centred on the entity, at 100 pixels per unit,
// tinted by `color` (its alpha fades the sprite). Tweens drive the colour through SetColor/SetAlpha.
//
// World-space bounds are the sprite's world size times the entity's lossy scale, centred on the entity's
// position, with no depth; they ignore rotation, as the spawn areas that read them are never turned.
// A renderer with no sprite has empty bounds at its position.
#pragma once

#include <array>
#include <memory>

#include "engine/render/Bounds.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class TypeRegistry;

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // higher draws over lower

    static void Register(TypeRegistry& registry);

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    Bounds bounds() const;
    // The quad's corners in world space: bottom left, bottom right, top right, top left (before flips;
    // the flips mirror the picture, not the quad).
    std::array<Vector3, 4> WorldCorners() const;
};

}  // namespace engine
