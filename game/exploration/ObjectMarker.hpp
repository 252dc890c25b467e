// Pins a UI marker to where a world object shows on the screen, and hides it while the object is behind
// the camera.
//
// On creation the camera defaults to the main camera and the marker's parent rectangle is taken. Every
// frame (and at the end of Initialize): p = the target's position + `_worldOffset`; the marker's entity
// (`_targetUI`'s) is active exactly when p lies in front of the camera (the camera's forward · (p - its
// position) > 0); in front, p is projected to the screen and the marker's local position set to that
// point in its parent's rectangle (as for a canvas drawn over the screen), z 0. So put this component on
// an entity other than the marker itself, or hiding the marker would stop it for good.
#pragma once

#include "engine/render/Camera.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class ObjectMarker : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    // Marks `target` as seen by `targetCamera` (the main camera when null), placing the marker at once.
    void Initialize(engine::Transform& target, engine::Camera* targetCamera);

    void Awake() override;
    void Update() override;

private:
    void Place();
    // The screen point in the marker's parent rectangle.
    bool InParent(engine::Vector2 screenPoint, engine::Vector2& local) const;

    engine::Ref<engine::Camera> _targetCamera;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::Transform> _targetUI;
    engine::Vector3 _worldOffset;
    engine::Ref<engine::RectTransform> _parentUI;
};

}  // namespace game
