// Sphere colliders in world space.
#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

// Builds the world-space sphere as a capsule whose two ends coincide, so the geometry code needs
// no separate sphere kind.
void SphereCollider::MakeShape(detail::WorldShape& out) const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vector3 c = t.TransformPoint(center);
    // The scale is the largest absolute factor, so mirroring does no harm: radius 0.5 under scale
    // (1, -3, 2) becomes 1.5.
    out = detail::MakeCapsule(c, c, radius * scale);
}

void SphereCollider::Register(TypeRegistry& registry) {
    registry.Add<SphereCollider>("SphereCollider").Base("Collider").Field("radius", &SphereCollider::radius);
}

}  // namespace engine
