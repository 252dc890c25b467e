// The parts every collider shares: joining the physics system, the owning body, bounds.
#include "engine/physics/Collider.hpp"

#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return Rigidbody::AnyExist() ? entity().GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::GetBounds(Vector3& min, Vector3& max) const {
    detail::WorldShape s = Shape();
    min = s.min;
    max = s.max;
}

void Collider::Awake() { runtime().system<PhysicsSystem>().AddCollider(*this); }

void Collider::OnDisable() {
    if (auto* physics = runtime().findSystem<PhysicsSystem>()) physics->EndContactsOf(*this);
}

void Collider::Register(TypeRegistry& registry) {
    registry.Add<Collider>("Collider").Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

}  // namespace engine
