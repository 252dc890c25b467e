// Capsule colliders in world space.
#include "engine/physics/CapsuleCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

void CapsuleCollider::MakeShape(detail::WorldShape& out) const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    // Absolute values let a mirrored entity keep a capsule of positive size.
    float scales[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    int axis = std::clamp(direction, 0, 2);
    float along = scales[axis];
    // The remainder picks the other two axes: for axis 1 these are 2 and 0.
    float across = std::max(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
    float r = std::fabs(radius) * across;
    // Radius 0.5 and height 2 along y, under scale (2, 1, 1), give r = 1 and h = 2. Then `half` is
    // 0 and both end points meet, leaving a ball.
    float h = std::max(std::fabs(height) * along, 2 * r);
    Vector3 local = axis == 0 ? Vector3::Right() : (axis == 1 ? Vector3::Up() : Vector3::Forward());
    Vector3 dir = t.rotation() * local;
    Vector3 c = t.TransformPoint(center);
    // Distance from the middle to the centre of each round end; the minimum height above keeps it
    // from going negative.
    float half = h * 0.5f - r;
    out = detail::MakeCapsule(c - dir * half, c + dir * half, r);
}

void CapsuleCollider::Register(TypeRegistry& registry) {
    registry.Add<CapsuleCollider>("CapsuleCollider")
        .Base("Collider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
