// Small components the physics tests put into their scenes: one that writes every trigger event to the
// log as a player-facing line would read, one that jumps on Space, one that walks by MovePosition.
#pragma once

#include <vector>

#include "engine/app/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"

namespace physics_test {

// "Box enter Ball": this entity, the event, the other collider's entity.
class ContactRecorder : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { Write("enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Write("stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, engine::Collider& other) {
        engine::Log(entity().name() + " " + what + " " + other.entity().name() + " (" + other.entity().tag() + ")");
    }
};

// Adds `power` upwards in `mode` in the frame Space goes down; samples the body's vertical velocity in
// every fixed step.
class Jumper : public engine::Component {
public:
    float power = 0;
    engine::ForceMode mode = engine::ForceMode::Force;
    std::vector<float> samples;

    void Update() override {
        if (runtime().input().GetKeyDown(engine::Key::Space))
            entity().GetComponent<engine::Rigidbody>()->AddForce({0, power, 0}, mode);
    }
    void FixedUpdate() override { samples.push_back(entity().GetComponent<engine::Rigidbody>()->velocity.y); }
};

// Walks along +x at `speed` by MovePosition, as a character controller does.
class Walker : public engine::Component {
public:
    float speed = 0;
    void FixedUpdate() override {
        auto* rb = entity().GetComponent<engine::Rigidbody>();
        rb->MovePosition(rb->position() + engine::Vector3{speed * runtime().time().fixedDeltaTime, 0, 0});
    }
};

inline void Register(engine::TypeRegistry& r) {
    r.Add<ContactRecorder>("ContactRecorder");
    r.Add<Jumper>("Jumper").Field("power", &Jumper::power).Field("mode", &Jumper::mode);
    r.Add<Walker>("Walker").Field("speed", &Walker::speed);
}

}  // namespace physics_test
