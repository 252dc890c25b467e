// An image: a sprite (or, without one, a plain rectangle) tinted by its colour over its rectangle.
#pragma once

#include <memory>

#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;

    static void Register(TypeRegistry& registry);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
};

}  // namespace engine
