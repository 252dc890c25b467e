/*
 * Holds a UI element over a point in the world. Awake fills in the camera and the parent
 * rectangle, and both Initialize and Update go through Place, which projects the target's position
 * plus offset to the screen and then into the parent's local space.
 */
#include "game/exploration/ObjectMarker.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/ScreenSpace.hpp"

namespace game {

void ObjectMarker::Register(engine::TypeRegistry& registry) {
    registry.Add<ObjectMarker>("ObjectMarker")
        .Field("_targetCamera", &ObjectMarker::_targetCamera)
        .Field("_target", &ObjectMarker::_target)
        .Field("_targetUI", &ObjectMarker::_targetUI)
        .Field("_worldOffset", &ObjectMarker::_worldOffset)
        .Field("_parentUI", &ObjectMarker::_parentUI, {.sceneSettable = false});
}

void ObjectMarker::Awake() {
    // A camera set in the scene is kept; the main camera is a fallback.
    if (!_targetCamera) _targetCamera = engine::Camera::Main(runtime());
    engine::Entity* parent = _targetUI ? _targetUI->entity().parent() : nullptr;
    _parentUI = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
}

// Places the marker immediately instead of waiting for the next Update. A null camera selects the
// main one, replacing any camera set before.
void ObjectMarker::Initialize(engine::Transform& target, engine::Camera* targetCamera) {
    _target = &target;
    _targetCamera = targetCamera ? targetCamera : engine::Camera::Main(runtime());
    Place();
}

void ObjectMarker::Update() { Place(); }

// Needs a non-null _parentUI, which Place checks first.
bool ObjectMarker::InParent(engine::Vector2 screenPoint, engine::Vector2& local) const {
    // One pass for the query, so that each rectangle up to the canvas is worked out once rather than once
    // for each element below it; it ends before the marker moves.
    engine::UiLayoutPass pass;
    return engine::ScreenPointToLocalPointInRectangle(*_parentUI, screenPoint, nullptr, local);
}

void ObjectMarker::Place() {
    if (!_target || !_targetUI || !_targetCamera) return;
    engine::Vector3 p = _target->position() + _worldOffset;
    engine::Transform& eye = _targetCamera->transform();
    // A point behind the camera can still project onto the screen, so the side is tested first.
    // Looking along +z from the origin, z = -3 gives a negative product and hides the marker; 0,
    // level with the camera, hides it too.
    bool inFront = engine::Dot(_targetCamera->forward(), p - eye.position()) > 0;
    _targetUI->entity().SetActive(inFront);
    if (!inFront || !_parentUI) return;
    engine::Vector3 screen = _targetCamera->WorldToScreenPoint(p);
    engine::Vector2 local;
    // If the conversion fails, the marker stays at its last position.
    if (!InParent({screen.x, screen.y}, local)) return;
    _targetUI->SetLocalPosition({local.x, local.y, 0});
}

}  // namespace game
