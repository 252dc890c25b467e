// The fixed-step physics: body moves with their collision response, then trigger contacts; and the ray
// casts that read the same colliders.
#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {
namespace {

// Steps the physics and answers ray queries over one list of colliders. A participant list,
// rebuilt only when the collider list or the scene's structure version changes, feeds both halves
// of FixedStep: bodies move on private copies of the shapes, then trigger pairs are tested on the
// colliders' own shapes. A step sorts contacts into new, continuing and ended ones and queues
// their events; the new contact list is swapped in before any callback runs, because delivery
// checks events against it and callbacks may end contacts. Ray casts bypass the participant list
// and read each collider's flags directly.
template <class T>
void Prune(std::vector<Ref<T>>& list) {
    // remove_if keeps the survivors in their order, so the remaining bodies still move in the
    // order they were added.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

// Enough rounds for a body wedged between a floor and a wall; one is the common case.
constexpr int kResolveRounds = 4;

// Bitwise, not short-circuit: which axis keeps two bounds apart is a coin toss to the branch predictor.
bool BoundsMeet(const Vector3& pMin, const Vector3& pMax, const Vector3& qMin, const Vector3& qMax) {
    // Bounds that only touch pass, for instance one ending at x = 1 where the other begins;
    // TryPair's exact test decides such pairs.
    return (pMin.x <= qMax.x) & (qMin.x <= pMax.x) & (pMin.y <= qMax.y) & (qMin.y <= pMax.y) & (pMin.z <= qMax.z) &
           (qMin.z <= pMax.z);
}

}  // namespace

PhysicsSystem::~PhysicsSystem() {
    // A collider that outlives the system must not keep a pointer to it.
    for (Collider* c : colliders_) c->joined_ = nullptr;
}

void PhysicsSystem::AddCollider(Collider& collider) {
    // Joining twice has no effect, so the list holds no duplicates and RemoveCollider has a single
    // place to erase.
    if (collider.joined_) return;
    colliders_.push_back(&collider);
    collider.joined_ = this;
    collidersChanged_ = true;
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
    // AddCollider sets joined_ together with the push, so past this check the find below succeeds;
    // erasing end() would be undefined.
    if (collider.joined_ != this) return;
    collider.joined_ = nullptr;
    // Erasing shifts the later colliders down instead of swapping in the last one, since their
    // order decides pair order and ties between ray hits.
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &collider));
    // participants_ still holds the raw pointer; the flag forces a rebuild before either gather
    // function reads that list again.
    collidersChanged_ = true;
    // Normally its contacts ended when it was disabled; whatever is left goes without a word.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&](const Contact& c) { return c.a == &collider || c.b == &collider; }),
                    contacts_.end());
}

// Add a body only once: duplicates are not looked for, and a second entry would integrate it twice
// per step.
void PhysicsSystem::AddBody(Rigidbody& body) { bodies_.push_back(Ref<Rigidbody>(&body)); }

void PhysicsSystem::RefreshParticipants() {
    std::uint64_t version = runtime_.scene().structureVersion();
    if (!collidersChanged_ && version == participantsVersion_) return;
    participants_.clear();
    bool anyBodies = Rigidbody::AnyExist();  // while none exists, no parent search
    for (Collider* c : colliders_)
        if (c->takesPart() && !c->entity().destroyPending())
            participants_.push_back({c, anyBodies ? c->attachedRigidbody() : nullptr});
    participantsVersion_ = version;
    collidersChanged_ = false;
    participantsNew_ = true;
}

void PhysicsSystem::GatherEntries() {
    RefreshParticipants();
    // Written in place rather than pushed: the lists only change size with the participants, and while
    // they do not, entry i is participant i's from the last pass.
    const std::size_t n = participants_.size();
    entries_.resize(n);
    const bool fresh = participantsNew_;
    participantsNew_ = false;
    bool triggersChanged = fresh;
    for (std::size_t i = 0; i < n; ++i) {
        const Participant& part = participants_[i];
        Collider* collider = part.collider;
        const detail::WorldShape& shape = collider->Shape();
        const bool trigger = collider->isTrigger;
        const std::uint32_t version = collider->shapeVersion();
        Entry& e = entries_[i];
        e.still = !fresh & (e.version == version) & (e.trigger == trigger);
        if (e.still) continue;
        // Its bounds may have moved, and with them which pairs meet.
        meetingStale_ = true;
        triggersChanged |= e.trigger != trigger;
        // Field by field: assigning a whole entry is a memcpy call in WebAssembly.
        e.min = shape.min;
        e.max = shape.max;
        e.shape = &shape;
        e.collider = collider;
        e.body = part.body;
        e.version = version;
        e.trigger = trigger;
    }
    if (triggersChanged) ListTriggers();
}

void PhysicsSystem::ListTriggers() {
    triggers_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].trigger) triggers_.push_back(i);
    triggerCount_ = triggers_.size();
}

void PhysicsSystem::GatherBodyEntries() {
    RefreshParticipants();
    bodyEntries_.clear();
    // Triggers neither push nor are pushed, so the moves leave them out.
    for (const Participant& part : participants_)
        if (!part.collider->isTrigger) bodyEntries_.push_back({part.collider, part.body, part.collider->Shape()});
}

void PhysicsSystem::FixedStep() {
    // Bodies go first so that contacts are judged at the positions the step ends with; the other
    // way round, an enter event would come a step late.
    MoveBodies(runtime_.time().fixedDeltaTime);
    UpdateContacts();
}

void PhysicsSystem::MoveBodies(float step) {
    Prune(bodies_);
    if (bodies_.empty()) return;
    GatherBodyEntries();
    // A copy: a body's entity may be destroyed or a new body woken while we go.
    movingBodies_ = bodies_;
    // Each body is moved and resolved before the next one starts, so later bodies collide with the
    // places earlier ones have already reached.
    for (const auto& ref : movingBodies_) {
        Rigidbody* body = ref.get();
        if (!body || !body->entity().activeInHierarchy() || body->entity().destroyPending()) continue;
        Vector3 before = body->position();
        body->Integrate(step, gravity);
        // Measured from the transform rather than computed from the velocity, because Integrate
        // may also jump to a MovePosition target.
        Vector3 delta = body->position() - before;
        for (BodyEntry& e : bodyEntries_)
            if (e.body == body) detail::Translate(e.shape, delta);
        // A kinematic body is not pushed itself, but its translated entries still push the other
        // bodies when they are resolved.
        if (!body->isKinematic) Resolve(*body);
    }
    movingBodies_.clear();
}

void PhysicsSystem::Resolve(Rigidbody& body) {
    // A push out of one collider can lead into another, so the body is tested again until a round
    // finds no overlap. What remains after the last round waits for the next step.
    for (int round = 0; round < kResolveRounds; ++round) {
        bool moved = false;
        for (BodyEntry& own : bodyEntries_) {
            if (own.body != &body || own.collider->isTrigger) continue;
            for (const BodyEntry& other : bodyEntries_) {
                // Colliders without a body pass this test with a null body and act as fixed
                // obstacles. Another body passes too, but only the body being resolved is moved,
                // by the full depth.
                if (other.body == &body || other.collider->isTrigger) continue;
                Vector3 normal;
                float depth;
                // The normal points from the other collider towards this one; it and the depth are
                // used only after a true result.
                if (!detail::Penetration(own.shape, other.shape, normal, depth)) continue;
                Vector3 push = normal * depth;
                body.transform().SetPosition(body.position() + push);
                // All of the body's entries follow at once, so the next collider is tested from
                // the pushed position and the same overlap is not corrected twice.
                for (BodyEntry& e : bodyEntries_)
                    if (e.body == &body) detail::Translate(e.shape, push);
                float into = Dot(body.velocity, normal);
                // Only motion into the surface is removed: velocity (3, -5, 0) on a floor with
                // normal (0, 1, 0) gives into = -5 and leaves (3, 0, 0). A velocity that already
                // leads away is kept, so a jump survives the contact.
                if (into < 0) body.velocity -= normal * into;
                moved = true;
            }
        }
        if (!moved) return;
    }
}

void PhysicsSystem::UpdateContacts() {
    GatherEntries();
    nextContacts_.clear();
    pending_.clear();
    // Without triggers no pair is carried over, so every contact still held ends below.
    if (triggerCount_ > 0) PairTriggers();
    // TryPair zeroes the id of each contact it carries over, and real ids start at 1, so a
    // non-zero id means the pair no longer overlaps. Exits are queued after all Enter and Stay
    // events.
    for (const Contact& c : contacts_)
        if (c.id != 0) pending_.push_back({0, Phase::Exit, Ref<Collider>(c.a), Ref<Collider>(c.b)});
    // Must come before delivery: HasContact searches contacts_, and new contacts would otherwise
    // be missing there and lose their Enter events.
    contacts_.swap(nextContacts_);
    nextContacts_.clear();
    if (pending_.empty()) return;

    // Delivered from a list of its own, so that the kept one is never read while callbacks run.
    std::vector<Pending> events;
    events.swap(pending_);
    DeliverPending(events);
    events.clear();
    // Hands the buffer back for the next step, unless pending_ has at least as much room by now.
    if (pending_.capacity() < events.capacity()) pending_.swap(events);
}

void PhysicsSystem::PairTriggers() {
    if (!meetingStale_) {
        for (const auto& [i, j] : meeting_) TryPair(entries_[i], entries_[j]);
        return;
    }
    meeting_.clear();
    meetingStale_ = false;
    // Only pairs with a trigger count: a trigger meets every entry after it, a solid collider only the
    // triggers after it. Walking i, then j upwards either way keeps the pairs in (i, j) order.
    const std::size_t n = entries_.size();
    std::size_t firstTriggerAfter = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (firstTriggerAfter < triggerCount_ && triggers_[firstTriggerAfter] <= i) ++firstTriggerAfter;
        const Entry& p = entries_[i];
        if (p.trigger) {
            for (std::size_t j = i + 1; j < n; ++j)
                if (BoundsMeet(p.min, p.max, entries_[j].min, entries_[j].max)) Meet(i, j);
        } else {
            for (std::size_t k = firstTriggerAfter; k < triggerCount_; ++k) {
                const Entry& q = entries_[triggers_[k]];
                if (BoundsMeet(p.min, p.max, q.min, q.max)) Meet(i, triggers_[k]);
            }
        }
    }
}

void PhysicsSystem::Meet(std::size_t i, std::size_t j) {
    meeting_.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
    TryPair(entries_[i], entries_[j]);
}

void PhysicsSystem::TryPair(const Entry& p, const Entry& q) {
    if (p.body != nullptr && p.body == q.body) return;
    // Two still entries were tried in the last pass as they stand now, and nothing but that pass's
    // outcome makes or keeps a contact of theirs (one that ends otherwise makes its entries fresh): so
    // their contact from that pass goes on, and without one they do not overlap.
    const bool still = p.still & q.still;
    Vector3 normal;
    float depth;
    if (!still && !detail::Penetration(*p.shape, *q.shape, normal, depth)) return;
    auto old = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        return (c.a == p.collider && c.b == q.collider) || (c.a == q.collider && c.b == p.collider);
    });
    if (still && old == contacts_.end()) return;
    if (old != contacts_.end()) {
        nextContacts_.push_back(*old);
        pending_.push_back({old->id, Phase::Stay, Ref<Collider>(old->a), Ref<Collider>(old->b)});
        old->id = 0;  // carried over; what keeps a non-zero id has ended
    } else {
        Contact c{nextContactId_++, p.collider, q.collider};
        nextContacts_.push_back(c);
        pending_.push_back({c.id, Phase::Enter, Ref<Collider>(c.a), Ref<Collider>(c.b)});
    }
}

void PhysicsSystem::DeliverPending(const std::vector<Pending>& events) {
    // Callbacks may end contacts (disabling a collider) or destroy entities; check before each delivery.
    for (const Pending& e : events) {
        for (int side = 0; side < 2; ++side) {
            // Checked for each side: if the first side's callback ends the contact, EndContactsOf
            // has already sent the exits, and the second side must not get an Enter after them.
            // Exit events skip the check because their contacts have left the list.
            if (e.phase != Phase::Exit && !HasContact(e.id)) break;
            // The handles are read again for the second side, since the first callback may have
            // destroyed either collider.
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) break;
            if (side == 0) Deliver(*a, *b, e.phase);
            else Deliver(*b, *a, e.phase);
        }
    }
}

bool PhysicsSystem::HasContact(std::uint64_t id) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; });
}

void PhysicsSystem::EndContactsOf(Collider& collider) {
    auto involved = [&](const Contact& c) { return c.a == &collider || c.b == &collider; };
    if (std::none_of(contacts_.begin(), contacts_.end(), involved)) return;
    // The stable form keeps the remaining contacts, and the ended ones, in their order.
    auto it = std::stable_partition(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return !involved(c); });
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ended;
    for (auto c = it; c != contacts_.end(); ++c) ended.emplace_back(Ref<Collider>(c->a), Ref<Collider>(c->b));
    // Erased before any callback runs, so a callback that comes back here for the same collider
    // finds nothing and no second exit is sent.
    contacts_.erase(it, contacts_.end());
    for (const auto& [a, b] : ended) {
        if (a && b) Deliver(*a, *b, Phase::Exit);
        // Tested again because the first delivery may have destroyed one of the two.
        if (a && b) Deliver(*b, *a, Phase::Exit);
    }
}

void PhysicsSystem::Deliver(Collider& self, Collider& other, Phase phase) {
    Entity* targets[2] = {&self.entity(), nullptr};
    // A body on the collider's own entity is left out, or its components would get the event
    // twice.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->entity() != &self.entity())
        targets[1] = &body->entity();
    for (Entity* target : targets) {
        if (!target) continue;
        EntityRef guard(target);
        // An index and a fresh size each round, because a callback may add or remove components
        // and iterators would not survive that. The guard is tested first, before the entity is
        // touched.
        for (std::size_t i = 0; guard && i < target->components().size(); ++i) {
            if (target->destroyPending()) break;
            Component* c = target->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            switch (phase) {
                case Phase::Enter: c->OnTriggerEnter(other); break;
                case Phase::Stay: c->OnTriggerStay(other); break;
                case Phase::Exit: c->OnTriggerExit(other); break;
            }
        }
    }
}

bool PhysicsSystem::PrepareRay(const Ray& in, float maxDistance, Ray& out) const {
    out = Ray{in.origin, in.direction.Normalized()};
    // A direction that normalizes to zero, a negative distance and a NaN distance all make the
    // cast miss. The unit direction makes distances along the ray world distances.
    return out.direction.SqrMagnitude() != 0 && maxDistance >= 0;
}

bool PhysicsSystem::Queried(const Collider& c, QueryTriggers triggers) const {
    // Read from the collider itself, since a cast can come between steps, when the participant
    // list may be out of date.
    if (!c.takesPart() || c.entity().destroyPending()) return false;
    return triggers == QueryTriggers::Collide || !c.isTrigger;
}

RaycastHit PhysicsSystem::MakeHit(Collider& collider, const Ray& ray, float distance, Vector3 normal) const {
    Rigidbody* body = collider.attachedRigidbody();
    RaycastHit h;
    h.collider = Ref<Collider>(&collider);
    h.rigidbody = Ref<Rigidbody>(body);
    // A collider that belongs to a body reports the body's entity, even when the collider sits on
    // a child of it.
    h.entity = body ? EntityRef(&body->entity()) : EntityRef(&collider.entity());
    h.point = ray.GetPoint(distance);
    h.normal = normal;
    h.distance = distance;
    return h;
}

bool PhysicsSystem::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    Ray ray;
    if (!PrepareRay(rayIn, maxDistance, ray)) return false;
    Collider* best = nullptr;
    float bestDistance = 0;
    Vector3 bestNormal;
    for (Collider* c : colliders_) {
        if (!Queried(*c, triggers)) continue;
        const detail::WorldShape& shape = c->Shape();
        if (!detail::RayMayHit(shape, ray, maxDistance)) continue;
        float distance;
        Vector3 normal;
        if (!detail::RaycastShape(shape, ray, maxDistance, distance, normal)) continue;
        // Strictly nearer: of two hits at the same distance, the collider that woke first wins.
        if (best && !(distance < bestDistance)) continue;
        best = c;
        bestDistance = distance;
        bestNormal = normal;
    }
    if (!best) return false;
    hit = MakeHit(*best, ray, bestDistance, bestNormal);
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& rayIn, float maxDistance, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    Ray ray;
    if (!PrepareRay(rayIn, maxDistance, ray)) return hits;
    for (Collider* c : colliders_) {
        if (!Queried(*c, triggers)) continue;
        const detail::WorldShape& shape = c->Shape();
        float distance;
        Vector3 normal;
        if (detail::RayMayHit(shape, ray, maxDistance) && detail::RaycastShape(shape, ray, maxDistance, distance, normal))
            hits.push_back(MakeHit(*c, ray, distance, normal));
    }
    // Stable: of two hits at the same distance, the collider that woke first wins.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

namespace Physics {

bool Raycast(Runtime& runtime, const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    return runtime.system<PhysicsSystem>().Raycast(ray, hit, maxDistance, triggers);
}

std::vector<RaycastHit> RaycastAll(Runtime& runtime, const Ray& ray, float maxDistance, QueryTriggers triggers) {
    return runtime.system<PhysicsSystem>().RaycastAll(ray, maxDistance, triggers);
}

Vector3 gravity(Runtime& runtime) { return runtime.system<PhysicsSystem>().gravity; }

// MoveBodies reads the value as it integrates each body, so it applies from the next body moved.
void SetGravity(Runtime& runtime, Vector3 g) { runtime.system<PhysicsSystem>().gravity = g; }

}  // namespace Physics

}  // namespace engine
