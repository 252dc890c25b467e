// Keeps a UI element over the character (or any target), 1.5 units above it, whatever the canvas's
// render mode: over the screen the element's world position becomes the projected point (UI world space
// is screen pixels there); for a camera canvas the projected point is turned into a local point of the
// canvas through the main camera; on a world canvas the element only turns to face the main camera.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerUI : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Transform> targetTfm;
    engine::Ref<engine::RectTransform> canvasRectTfm;
    engine::Ref<engine::RectTransform> myRectTfm;
    engine::Vector3 offset{0, 1.5f, 0};
};

}  // namespace game
