// A sprite: a picture from the content's art, with its size in pixels. Scenes name sprites by their
// resource path ("sprite:item_book" is content/art/item_book.svg, drawn to a PNG at build time). World
// size is pixels / 100 units, as every sprite of the game is drawn at 100 pixels per unit.
#pragma once

#include <string>

#include "engine/scene/Asset.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class Sprite : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";
    static constexpr float kPixelsPerUnit = 100.0f;

    Sprite() = default;
    Sprite(std::string name, int widthPixels, int heightPixels, std::string imagePath = {})
        : name_(std::move(name)), width_(widthPixels), height_(heightPixels), imagePath_(std::move(imagePath)) {}

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The PNG the front end draws; empty for sprites made in code (tests).
    const std::string& imagePath() const { return imagePath_; }
    // Size in world units at scale 1.
    Vector2 worldSize() const { return {width_ / kPixelsPerUnit, height_ / kPixelsPerUnit}; }
    // Pivot in 0..1 of the picture; sprites are centred.
    Vector2 pivot() const { return {0.5f, 0.5f}; }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::string imagePath_;
};

}  // namespace engine
