// Box colliders in world space.
#include "engine/physics/BoxCollider.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

void BoxCollider::MakeShape(detail::WorldShape& out) const {
    const Transform& t = transform();
    // The box is made from half extents: a size of 2 under a scale of 3 passes 3. The rotation
    // goes in separately, so the extents stay along local axes.
    out = detail::MakeBox(t.TransformPoint(center), t.rotation(), Scale(size, t.lossyScale()) * 0.5f);
}

void BoxCollider::Register(TypeRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider").Base("Collider").Field("size", &BoxCollider::size);
}

}  // namespace engine
