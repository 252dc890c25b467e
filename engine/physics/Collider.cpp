// The parts every collider shares: joining and leaving the physics system, the kept world shape, the
// owning body, bounds.
#include "engine/physics/Collider.hpp"

#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

// Covers a collider deleted without OnDestroy; after OnDestroy, joined_ is already null and
// nothing happens.
Collider::~Collider() {
    if (joined_) joined_->RemoveCollider(*this);
}

const detail::WorldShape& Collider::Remake(std::uint64_t stamp) const {
    const detail::WorldShape before = kept_;
    MakeShape(kept_);
    // The version moves only if the bits differ, so an entity moved away and back between two
    // calls gets a new stamp but keeps its version. The first shape always counts as a change.
    if (!hasKept_ || !detail::SameBits(before, kept_)) ++shapeVersion_;
    keptStamp_ = stamp;
    // Must keep the order KeptFits compares in: center, then the watched fields.
    const void* words[6] = {&center.x, &center.y, &center.z, watched_[0], watched_[1], watched_[2]};
    for (int i = 0; i < 6; ++i) keptWords_[i] = Word(words[i]);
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

// Only the contacts end here; the collider stays listed, so enabling it again needs no new join.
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
