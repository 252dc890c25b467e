// Colliders: the shapes that ray casts hit, that triggers detect and that rigid bodies stand on. A
// collider takes part while it is enabled and its entity is active; its placement follows its entity's
// transform (position, rotation, scale) at the moment of each query.
//
// A collider belongs to the rigid body found on its own entity or the nearest parent (attachedRigidbody);
// ray hits and trigger events then name that body's entity too. A trigger collider (isTrigger) is passed
// through by rigid bodies and reports contacts instead (see PhysicsSystem.hpp for when).
#pragma once

#include "engine/physics/detail/Geometry.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class Rigidbody;
class TypeRegistry;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;  // in the entity's local space

    // The rigid body this collider moves with and reports as, or null.
    Rigidbody* attachedRigidbody() const;
    // Enabled and on an active entity.
    bool takesPart() const { return isActiveAndEnabled(); }
    // World-aligned bounds of the collider as it stands now.
    void GetBounds(Vector3& min, Vector3& max) const;

    // The collider's world shape now (internal to the physics layer).
    virtual detail::WorldShape Shape() const = 0;

    void Awake() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
