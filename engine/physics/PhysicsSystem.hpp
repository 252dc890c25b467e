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
#include <utility>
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
    static constexpr const char* kName = "PhysicsSystem";
    explicit PhysicsSystem(Runtime& runtime) : runtime_(runtime) {}
    ~PhysicsSystem() override;

    Vector3 gravity{0, -9.81f, 0};

    // Colliders join as they wake and leave as they are destroyed (Collider.hpp); the list keeps the
    // order in which they joined, which is the order pairs and equal ray hits are reported in.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    // Ends every contact of a collider that stops taking part.
    void EndContactsOf(Collider& collider);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, QueryTriggers triggers);

    void FixedStep() override;

    // Trigger contacts as they stand after the last step (tests, dumps).
    std::size_t contactCount() const { return contacts_.size(); }

private:
    // A collider in the contact pass; its kept shape is read in place (nothing moves during the pass).
    // The bounds are copied in, so that the pass over the pairs, which most bounds end, stays in this list.
    // An entry is rewritten only when what it holds changed; `still` tells that it did not since the last
    // pass (the same collider, shape version, trigger flag and body), so a pair of two still entries
    // overlaps as it did in that pass.
    struct Entry {
        Vector3 min, max;
        const detail::WorldShape* shape = nullptr;
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        std::uint32_t version = 0;
        bool trigger = false;
        bool still = false;
    };
    // A collider while bodies move: its own copy of the shape, which the moves and pushes translate.
    struct BodyEntry {
        Collider* collider;
        Rigidbody* body;
        detail::WorldShape shape;
    };
    // Only colliders the system lists appear here: one that leaves takes its contacts with it.
    struct Contact {
        std::uint64_t id;
        Collider* a;
        Collider* b;
    };
    enum class Phase { Enter, Stay, Exit };
    // An event waiting for delivery; handles, since callbacks may destroy colliders before their turn.
    struct Pending {
        std::uint64_t id;
        Phase phase;
        Ref<Collider> a, b;
    };

    void RefreshParticipants();
    void GatherEntries();
    void ListTriggers();
    void GatherBodyEntries();
    void MoveBodies(float step);
    void Resolve(Rigidbody& body);
    void UpdateContacts();
    void PairTriggers();
    void Meet(std::size_t i, std::size_t j);
    void TryPair(const Entry& p, const Entry& q);
    void DeliverPending(const std::vector<Pending>& events);
    bool HasContact(std::uint64_t id) const;
    void Deliver(Collider& self, Collider& other, Phase phase);
    bool PrepareRay(const Ray& in, float maxDistance, Ray& out) const;
    bool Queried(const Collider& collider, QueryTriggers triggers) const;
    RaycastHit MakeHit(Collider& collider, const Ray& ray, float distance, Vector3 normal) const;

    // A collider that takes part and the body it belongs to. Whether it takes part and its body change
    // only with what the scene's structure version follows (activity, enabled flags, destroys, the tree
    // and its components) and with colliders joining or leaving, so the list is kept until one of these
    // moves; that spares the step a look at every collider's flags and entity.
    struct Participant {
        Collider* collider;
        Rigidbody* body;
    };

    Runtime& runtime_;
    std::vector<Collider*> colliders_;
    std::vector<Participant> participants_;
    std::uint64_t participantsVersion_ = 0;
    bool collidersChanged_ = true;
    bool participantsNew_ = true;  // made again since the contact pass last gathered them
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Contact> contacts_;
    std::uint64_t nextContactId_ = 1;
    // Working lists of the fixed step, kept between steps so that a step allocates nothing once they
    // have grown; none of them is read while callbacks run.
    std::vector<Entry> entries_;
    std::vector<std::size_t> triggers_;  // the places in entries_ of the triggers, listed again when a flag changes
    std::size_t triggerCount_ = 0;
    // The pairs whose bounds met in the last pass, in pairing order: while every entry is still (a world at
    // rest), the next pass tries just these, skipping the bounds of every other pair.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> meeting_;
    bool meetingStale_ = true;
    std::vector<BodyEntry> bodyEntries_;
    std::vector<Ref<Rigidbody>> movingBodies_;
    std::vector<Contact> nextContacts_;
    std::vector<Pending> pending_;
};

}  // namespace engine
