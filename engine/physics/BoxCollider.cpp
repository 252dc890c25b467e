// Box colliders in world space.
#include "engine/physics/BoxCollider.hpp"

#include <cstring>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

namespace {

// Bit for bit, so that a kept shape is only used where making it again would give the very same one. The
// fixed-size copies compile to plain loads (a memcmp would be a call in WebAssembly).
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}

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
