// A trial of the coral scene: the Space key (also the walk's jump key) switches the character's capsule
// collider off for the rest of the scene, and contacts with this entity's trigger volume are logged.
#pragma once

#include "engine/physics/CapsuleCollider.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class TestSango : public engine::Component {
public:
    engine::EntityRef player;
    engine::Ref<engine::CapsuleCollider> collider;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
