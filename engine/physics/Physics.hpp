// Scene queries: ray casts against every collider that takes part (enabled, on an active entity),
// triggers included unless the caller leaves them out.
//
// A ray hits a collider where it enters it; a ray that starts inside a collider does not hit that one
// (a probe from a character's feet does not find the character). A start within 1e-4 of a surface counts
// as outside. The hit names the collider and, as `entity`, the entity of the rigid body the collider
// belongs to, else the collider's own entity.
#pragma once

#include <limits>
#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class Collider;
class Rigidbody;
class Runtime;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // empty when the collider belongs to none
    EntityRef entity;          // the rigid body's entity, else the collider's
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

enum class QueryTriggers { Collide, Ignore };

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The closest hit along the ray within maxDistance; false (and `hit` untouched) when there is none.
// The direction need not be of unit length; a zero direction hits nothing.
bool Raycast(Runtime& runtime, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             QueryTriggers triggers = QueryTriggers::Collide);
// Every hit along the ray within maxDistance, closest first.
std::vector<RaycastHit> RaycastAll(Runtime& runtime, const Ray& ray, float maxDistance = kInfinity,
                                   QueryTriggers triggers = QueryTriggers::Collide);

Vector3 gravity(Runtime& runtime);
void SetGravity(Runtime& runtime, Vector3 gravity);

}  // namespace Physics

// Registers the collider and rigid-body component types.
class TypeRegistry;
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
