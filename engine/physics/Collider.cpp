// The parts every collider shares: joining and leaving the physics system, the kept world shape, the
// owning body, bounds.
#include "engine/physics/Collider.hpp"

#include <cstring>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

namespace {

// Bit for bit, so that a kept shape is only used where making it again would give the very same one. The
// fixed-size copies compile to plain loads (a memcmp would be a call in WebAssembly).
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

Collider::~Collider() {
    if (joined_) joined_->RemoveCollider(*this);
}

Collider::ShapeKey Collider::KeyNow() const {
    ShapeKey key;
    key.words[0] = Bits(center.x);
    key.words[1] = Bits(center.y);
    key.words[2] = Bits(center.z);
    switch (kind_) {
        case Kind::Box: {
            const Vector3& size = static_cast<const BoxCollider*>(this)->size;
            key.words[3] = Bits(size.x);
            key.words[4] = Bits(size.y);
            key.words[5] = Bits(size.z);
            break;
        }
        case Kind::Sphere: key.words[3] = Bits(static_cast<const SphereCollider*>(this)->radius); break;
        case Kind::Capsule: {
            const auto* capsule = static_cast<const CapsuleCollider*>(this);
            key.words[3] = Bits(capsule->radius);
            key.words[4] = Bits(capsule->height);
            key.words[5] = static_cast<std::uint32_t>(capsule->direction);
            break;
        }
    }
    return key;
}

bool Collider::KeptFits(std::uint64_t stamp) const {
    // Word by word against the fields themselves: a key built on the stack only to be compared costs a
    // store-forwarding stall per word.
    const std::uint32_t* w = keptKey_.words;
    bool same = hasKept_ & (stamp == keptStamp_) & (w[0] == Bits(center.x)) & (w[1] == Bits(center.y)) &
                (w[2] == Bits(center.z));
    switch (kind_) {
        case Kind::Box: {
            const Vector3& size = static_cast<const BoxCollider*>(this)->size;
            return same & (w[3] == Bits(size.x)) & (w[4] == Bits(size.y)) & (w[5] == Bits(size.z));
        }
        case Kind::Sphere: return same & (w[3] == Bits(static_cast<const SphereCollider*>(this)->radius));
        case Kind::Capsule: {
            const auto* capsule = static_cast<const CapsuleCollider*>(this);
            return same & (w[3] == Bits(capsule->radius)) & (w[4] == Bits(capsule->height)) &
                   (w[5] == static_cast<std::uint32_t>(capsule->direction));
        }
    }
    return false;
}

const detail::WorldShape& Collider::Shape() const {
    std::uint64_t stamp = entity().transform().worldStamp();
    if (KeptFits(stamp)) return kept_;
    kept_ = MakeShape();
    keptStamp_ = stamp;
    keptKey_ = KeyNow();
    hasKept_ = true;
    return kept_;
}

Rigidbody* Collider::attachedRigidbody() const {
    return Rigidbody::AnyExist() ? entity().GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::GetBounds(Vector3& min, Vector3& max) const {
    const detail::WorldShape& s = Shape();
    min = s.min;
    max = s.max;
}

void Collider::Awake() { runtime().system<PhysicsSystem>().AddCollider(*this); }

void Collider::OnDisable() {
    if (auto* physics = runtime().findSystem<PhysicsSystem>()) physics->EndContactsOf(*this);
}

void Collider::OnDestroy() {
    if (joined_) joined_->RemoveCollider(*this);
}

void Collider::Register(TypeRegistry& registry) {
    registry.Add<Collider>("Collider").Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

}  // namespace engine
