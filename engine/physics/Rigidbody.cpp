// Rigid-body state and its integration; the collision response lives in the physics system.
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <atomic>

#include "engine/physics/PhysicsSystem.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

namespace {
// Collects forces and a move target between steps, then turns them into velocity and position in
// one Integrate call, which also empties them. Awake hands the body to the physics system, which
// calls Integrate. This count of live bodies backs AnyExist.
std::atomic<long> liveBodies{0};
}

Rigidbody::Rigidbody() { ++liveBodies; }
Rigidbody::~Rigidbody() { --liveBodies; }
// Relaxed order is enough because the count guards no other data.
bool Rigidbody::AnyExist() { return liveBodies.load(std::memory_order_relaxed) > 0; }

Vector3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::MovePosition(Vector3 position) {
    moveTarget_ = position;
    hasMoveTarget_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: impulse_ += force; break;
        case ForceMode::VelocityChange: velocityChange_ += force; break;
    }
}

void Rigidbody::Awake() { runtime().system<PhysicsSystem>().AddBody(*this); }

void Rigidbody::Integrate(float step, Vector3 gravity) {
    Vector3 start = hasMoveTarget_ ? moveTarget_ : position();
    if (!isKinematic) {
        // Keeps a zero or negative mass from dividing by zero or turning forces round.
        float m = std::max(mass, 1e-7f);
        // Force 10 on mass 2 for a step of 0.02 adds 0.1; the same value as an impulse adds 5,
        // whatever the step.
        velocity += force_ * (step / m) + acceleration_ * step + impulse_ / m + velocityChange_;
        if (useGravity) velocity += gravity * step;
        // Uses the velocity just updated, so gravity already moves the body in its first step.
        start += velocity * step;
    }
    // Cleared for kinematic bodies too, so forces do not pile up and burst out when the flag is
    // switched off.
    force_ = acceleration_ = impulse_ = velocityChange_ = Vector3::Zero();
    hasMoveTarget_ = false;
    // A body at rest leaves its transform alone, so a parent's rounding never makes it creep.
    if (!(start == position())) transform().SetPosition(start);
}

void Rigidbody::Register(TypeRegistry& registry) {
    registry.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity);
}

}  // namespace engine
