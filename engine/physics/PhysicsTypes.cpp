// Registration of the physics component types, base before derived.
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/reflect/TypeRegistry.hpp"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    Collider::Register(registry);
    BoxCollider::Register(registry);
    SphereCollider::Register(registry);
    CapsuleCollider::Register(registry);
    Rigidbody::Register(registry);
}

}  // namespace engine
