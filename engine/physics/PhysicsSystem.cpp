// The fixed-step physics: body moves with their collision response, then trigger contacts; and the ray
// casts that read the same colliders.
#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {
namespace {

template <class T>
void Prune(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

// Enough rounds for a body wedged between a floor and a wall; one is the common case.
constexpr int kResolveRounds = 4;

}  // namespace

void PhysicsSystem::AddCollider(Collider& collider) { colliders_.push_back(Ref<Collider>(&collider)); }

void PhysicsSystem::AddBody(Rigidbody& body) { bodies_.push_back(Ref<Rigidbody>(&body)); }

std::vector<PhysicsSystem::Entry> PhysicsSystem::GatherEntries() {
    std::vector<Entry> out;
    GatherEntries(out);
    return out;
}

void PhysicsSystem::GatherEntries(std::vector<Entry>& out) {
    Prune(colliders_);
    out.clear();
    out.reserve(colliders_.size());
    for (const auto& ref : colliders_) {
        Collider* c = ref.get();
        if (!c->takesPart() || c->entity().destroyPending()) continue;
        out.push_back({c, c->attachedRigidbody(), c->Shape()});  // no parent search while no body exists
    }
}

void PhysicsSystem::FixedStep() {
    MoveBodies(runtime_.time().fixedDeltaTime);
    UpdateContacts();
}

void PhysicsSystem::MoveBodies(float step) {
    Prune(bodies_);
    if (bodies_.empty()) return;
    std::vector<Entry> entries = GatherEntries();
    // A copy: a body's entity may be destroyed or a new body woken while we go.
    std::vector<Ref<Rigidbody>> bodies = bodies_;
    for (const auto& ref : bodies) {
        Rigidbody* body = ref.get();
        if (!body || !body->entity().activeInHierarchy() || body->entity().destroyPending()) continue;
        Vector3 before = body->position();
        body->Integrate(step, gravity);
        Vector3 delta = body->position() - before;
        for (Entry& e : entries)
            if (e.body == body) detail::Translate(e.shape, delta);
        if (!body->isKinematic) Resolve(*body, entries);
    }
}

void PhysicsSystem::Resolve(Rigidbody& body, std::vector<Entry>& entries) {
    for (int round = 0; round < kResolveRounds; ++round) {
        bool moved = false;
        for (Entry& own : entries) {
            if (own.body != &body || own.collider->isTrigger) continue;
            for (const Entry& other : entries) {
                if (other.body == &body || other.collider->isTrigger) continue;
                Vector3 normal;
                float depth;
                if (!detail::Penetration(own.shape, other.shape, normal, depth)) continue;
                Vector3 push = normal * depth;
                body.transform().SetPosition(body.position() + push);
                for (Entry& e : entries)
                    if (e.body == &body) detail::Translate(e.shape, push);
                float into = Dot(body.velocity, normal);
                if (into < 0) body.velocity -= normal * into;
                moved = true;
            }
        }
        if (!moved) return;
    }
}

void PhysicsSystem::UpdateContacts() {
    std::vector<Entry> entries;
    entries.swap(contactEntries_);
    GatherEntries(entries);
    std::vector<Contact> now;
    struct Pending {
        std::uint64_t id;
        Phase phase;
        Ref<Collider> a, b;
    };
    std::vector<Pending> events;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const Entry& p = entries[i];
            const Entry& q = entries[j];
            if (!p.collider->isTrigger && !q.collider->isTrigger) continue;
            if (p.body != nullptr && p.body == q.body) continue;
            Vector3 normal;
            float depth;
            if (!detail::Penetration(p.shape, q.shape, normal, depth)) continue;
            auto old = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
                return (c.a.get() == p.collider && c.b.get() == q.collider) ||
                       (c.a.get() == q.collider && c.b.get() == p.collider);
            });
            if (old != contacts_.end()) {
                now.push_back(*old);
                events.push_back({old->id, Phase::Stay, old->a, old->b});
                old->id = 0;  // carried over; what keeps a non-zero id has ended
            } else {
                Contact c{nextContactId_++, Ref<Collider>(p.collider), Ref<Collider>(q.collider)};
                now.push_back(c);
                events.push_back({c.id, Phase::Enter, c.a, c.b});
            }
        }
    }
    for (const Contact& c : contacts_)
        if (c.id != 0) events.push_back({0, Phase::Exit, c.a, c.b});
    contacts_ = std::move(now);
    contactEntries_.swap(entries);

    // Callbacks may end contacts (disabling a collider) or destroy entities; check before each delivery.
    for (const Pending& e : events) {
        for (int side = 0; side < 2; ++side) {
            if (e.phase != Phase::Exit && !HasContact(e.id)) break;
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
    std::vector<Contact> ended;
    auto it = std::stable_partition(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        return c.a.get() != &collider && c.b.get() != &collider;
    });
    ended.assign(it, contacts_.end());
    contacts_.erase(it, contacts_.end());
    for (const Contact& c : ended) {
        if (Collider* a = c.a.get()) {
            if (Collider* b = c.b.get()) {
                Deliver(*a, *b, Phase::Exit);
                Deliver(*b, *a, Phase::Exit);
            }
        }
    }
}

void PhysicsSystem::Deliver(Collider& self, Collider& other, Phase phase) {
    Entity* targets[2] = {&self.entity(), nullptr};
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->entity() != &self.entity())
        targets[1] = &body->entity();
    for (Entity* target : targets) {
        if (!target) continue;
        EntityRef guard(target);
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

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    std::vector<RaycastHit> all = RaycastAll(ray, maxDistance, triggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& rayIn, float maxDistance, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    Ray ray{rayIn.origin, rayIn.direction.Normalized()};
    if (ray.direction.SqrMagnitude() == 0 || !(maxDistance >= 0)) return hits;
    for (const Entry& e : GatherEntries()) {
        if (triggers == QueryTriggers::Ignore && e.collider->isTrigger) continue;
        float distance;
        Vector3 normal;
        if (!detail::RaycastShape(e.shape, ray, maxDistance, distance, normal)) continue;
        RaycastHit h;
        h.collider = Ref<Collider>(e.collider);
        h.rigidbody = Ref<Rigidbody>(e.body);
        h.entity = e.body ? EntityRef(&e.body->entity()) : EntityRef(&e.collider->entity());
        h.point = ray.GetPoint(distance);
        h.normal = normal;
        h.distance = distance;
        hits.push_back(h);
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

void SetGravity(Runtime& runtime, Vector3 g) { runtime.system<PhysicsSystem>().gravity = g; }

}  // namespace Physics

}  // namespace engine
