// Tap dispatch: every frame, a touch that has just gone down and is not over the UI becomes a ray from
// the main camera; the entity it hits is named in the log and, when it carries a Clickable, is tapped.
//
// Contract:
// - At most one Clicked() a frame, in this component's Update, for the entity the ray hits first (the
//   rigid body's entity when the collider belongs to one). Its parents and children are not searched.
// - A touch held across frames counts only in the frame it went down.
// - A touch over any raycast-target UI element (a button, or a touch blocker panel) reaches nothing here.
#pragma once

#include "engine/physics/Physics.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class ScreenPoint : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    void Update() override;

    // The entity of the last hit, for dumps and tests.
    engine::EntityRef lastHitEntity() const { return _hit.entity; }

private:
    engine::RaycastHit _hit;
};

}  // namespace game
