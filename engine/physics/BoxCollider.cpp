// Box colliders in world space.
#include "engine/physics/BoxCollider.hpp"

#include <cstring>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

namespace {

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

}  // namespace

detail::WorldShape BoxCollider::Shape() const {
    const Transform& t = transform();
    std::uint64_t stamp = t.worldStamp();
    if (hasKept_ && stamp == keptStamp_ && SameBits(center, keptCenter_) && SameBits(size, keptSize_)) return kept_;
    kept_ = detail::MakeBox(t.TransformPoint(center), t.rotation(), Scale(size, t.lossyScale()) * 0.5f);
    keptStamp_ = stamp;
    keptCenter_ = center;
    keptSize_ = size;
    hasKept_ = true;
    return kept_;
}

void BoxCollider::Register(TypeRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider").Base("Collider").Field("size", &BoxCollider::size);
}

}  // namespace engine
