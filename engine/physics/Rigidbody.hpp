// A rigid body moves its entity under gravity, forces and MovePosition, and is pushed out of the solid
// (non-trigger) colliders it runs into, so a character stands on the ground and can jump. Bodies do not
// turn: the response only moves them.
//
// Each fixed step, after every component's FixedUpdate (the physics system runs it):
//   1. the forces added since the last step change the velocity:
//        Force          velocity += force x step / mass   (a force held for one step)
//        Acceleration   velocity += force x step
//        Impulse        velocity += force / mass
//        VelocityChange velocity += force
//      and gravity adds gravity x step when useGravity is set;
//   2. the body goes to the position given to MovePosition (if any), then on by velocity x step;
//   3. each of its solid colliders is pushed out of every other solid collider along the shortest way,
//      and the part of the velocity that points into that collider is removed (no bounce, no friction).
// Forces and MovePosition are used up by the step that applies them. A kinematic body only follows
// MovePosition: no gravity, no forces, no response.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/reflect/FieldTraits.hpp"

namespace engine {

class TypeRegistry;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

template <>
struct EnumNames<ForceMode> {
    static constexpr std::pair<ForceMode, const char*> kNames[] = {{ForceMode::Force, "Force"},
                                                                   {ForceMode::Acceleration, "Acceleration"},
                                                                   {ForceMode::Impulse, "Impulse"},
                                                                   {ForceMode::VelocityChange, "VelocityChange"}};
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;  // taken as at least 1e-7
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity;

    Vector3 position() const;
    // Where the body goes in the next fixed step.
    void MovePosition(Vector3 position);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    Rigidbody();
    ~Rigidbody() override;
    // Whether any rigid body exists at all (in any state, in any scene): while none does, no collider has
    // a body to find, and the physics skips the search up each collider's parents.
    static bool AnyExist();

    void Awake() override;
    static void Register(TypeRegistry& registry);

    // Steps 1 and 2 of the contract above (called by the physics system).
    void Integrate(float step, Vector3 gravity);

private:
    Vector3 force_;          // Force mode, summed
    Vector3 acceleration_;   // Acceleration mode
    Vector3 impulse_;        // Impulse mode
    Vector3 velocityChange_; // VelocityChange mode
    Vector3 moveTarget_;
    bool hasMoveTarget_ = false;
};

}  // namespace engine
