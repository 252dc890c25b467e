// The physics step and the trigger contacts. It runs in the runtime's fixed step, after every component's
// FixedUpdate:
//   1. every rigid body on an active entity moves, in the order the bodies woke (Rigidbody.hpp);
//   2. trigger contacts are found: a pair of colliders that takes part and overlaps (touching is not
//      enough), at least one of them a trigger, and not both of the same rigid body. Each contact sends
//        OnTriggerEnter in the step in which it begins,
//        OnTriggerStay  in each later step in which it goes on,
//        OnTriggerExit  in the first step in which the two no longer overlap.
//      Pairs are reported in the order their colliders woke.
// A contact also ends, at once and with OnTriggerExit, when one of its colliders stops taking part: it is
// disabled, its entity is deactivated, or destroyed (then at the end of the frame, while the leaving
// collider and its entity's tag can still be read).
//
// Each event goes to the active, enabled components of the collider's entity and, when the collider
// belongs to a rigid body on another entity, of that body's entity too, with the other collider as the
// argument. Entities being destroyed receive nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Physics.hpp"
#include "engine/physics/detail/Geometry.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(Runtime& runtime) : runtime_(runtime) {}

    Vector3 gravity{0, -9.81f, 0};

    void AddCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    // Ends every contact of a collider that stops taking part.
    void EndContactsOf(Collider& collider);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, QueryTriggers triggers);

    void FixedStep() override;

    // Trigger contacts as they stand after the last step (tests, dumps).
    std::size_t contactCount() const { return contacts_.size(); }

private:
    struct Entry {
        Collider* collider;
        Rigidbody* body;
        detail::WorldShape shape;
    };
    struct Contact {
        std::uint64_t id;
        Ref<Collider> a, b;
    };
    enum class Phase { Enter, Stay, Exit };

    std::vector<Entry> GatherEntries();
    void GatherEntries(std::vector<Entry>& out);
    void MoveBodies(float step);
    void Resolve(Rigidbody& body, std::vector<Entry>& entries);
    void UpdateContacts();
    bool HasContact(std::uint64_t id) const;
    void Deliver(Collider& self, Collider& other, Phase phase);

    Runtime& runtime_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Contact> contacts_;
    std::uint64_t nextContactId_ = 1;
    // The contact step's entries, kept between steps to spare an allocation; a step inside a trigger
    // callback (a ray cast) takes a fresh list.
    std::vector<Entry> contactEntries_;
};

}  // namespace engine
