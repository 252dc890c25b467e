// Colliders: the shapes that ray casts hit, that triggers detect and that rigid bodies stand on. A
// collider takes part while it is enabled and its entity is active; its placement follows its entity's
// transform (position, rotation, scale) at the moment of each query.
//
// A collider belongs to the rigid body found on its own entity or the nearest parent (attachedRigidbody);
// ray hits and trigger events then name that body's entity too. A trigger collider (isTrigger) is passed
// through by rigid bodies and reports contacts instead (see PhysicsSystem.hpp for when).
//
// A collider joins the physics system when it wakes (Awake) and leaves it in OnDestroy, or at the latest
// when it is deleted, so the system's list never holds a collider whose memory is gone.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/physics/detail/Geometry.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class PhysicsSystem;
class Rigidbody;
class TypeRegistry;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;  // in the entity's local space

    ~Collider() override;

    // The rigid body this collider moves with and reports as, or null.
    Rigidbody* attachedRigidbody() const;
    // Enabled and on an active entity.
    bool takesPart() const { return isActiveAndEnabled(); }
    // World-aligned bounds of the collider as it stands now.
    void GetBounds(Vector3& min, Vector3& max) const;

    // The collider's world shape now (internal to the physics layer). It is kept and made again only
    // when the transform's world values or a field it comes from changed; the reference stays good
    // until the next call on this collider. Inline: every fixed step asks it of every collider.
    const detail::WorldShape& Shape() const {
        std::uint64_t stamp = entity().transform().worldStamp();
        return KeptFits(stamp) ? kept_ : Remake(stamp);
    }
    // Moves whenever a shape made again differs from the one kept before, bit for bit: while it stands
    // still, the shape has not changed since it was read, whatever moved the transform and back.
    std::uint32_t shapeVersion() const { return shapeVersion_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Register(TypeRegistry& registry);

protected:
    // Each kind names, in its constructor's body (where its own fields exist), the 4-byte fields (up to
    // three; repeat one for fewer) its shape is made from besides the transform and `center`, so that the
    // kept shape can be checked against them without knowing the kind (no virtual call, which matters in
    // the browser build).
    void WatchFields(const void* field0, const void* field1, const void* field2) {
        watched_[0] = field0;
        watched_[1] = field1;
        watched_[2] = field2;
    }

    // Makes the world shape from the transform and the fields (called only when the kept one is stale).
    // It writes into the kept shape itself: a shape returned by value would cost the check in Shape(),
    // once inlined, a stack frame of its own in WebAssembly.
    virtual void MakeShape(detail::WorldShape& out) const = 0;

private:
    friend class PhysicsSystem;

    // Bit for bit, so that a kept shape is only used where making it again would give the very same one.
    // A fixed-size copy compiles to a plain load (a memcmp would be a call in WebAssembly).
    static std::uint32_t Word(const void* field) {
        std::uint32_t u;
        std::memcpy(&u, field, sizeof u);
        return u;
    }
    // The differences are or-ed together, not compared one by one: one branch, not eight.
    bool KeptFits(std::uint64_t stamp) const {
        const std::uint32_t* w = keptWords_;
        std::uint64_t differs = (stamp ^ keptStamp_) | (w[0] ^ Word(&center.x)) | (w[1] ^ Word(&center.y)) |
                                (w[2] ^ Word(&center.z)) | (w[3] ^ Word(watched_[0])) |
                                (w[4] ^ Word(watched_[1])) | (w[5] ^ Word(watched_[2]));
        return hasKept_ && differs == 0;
    }
    const detail::WorldShape& Remake(std::uint64_t stamp) const;

    // What each step checks comes first, next to isTrigger and center; the kept shape after it.
    mutable bool hasKept_ = false;
    mutable std::uint64_t keptStamp_ = 0;
    mutable std::uint32_t shapeVersion_ = 0;
    mutable std::uint32_t keptWords_[6] = {};  // center, then the watched fields, as they were
    const void* watched_[3] = {};
    PhysicsSystem* joined_ = nullptr;  // the system that lists this collider, while it does
    mutable detail::WorldShape kept_;
};

}  // namespace engine
