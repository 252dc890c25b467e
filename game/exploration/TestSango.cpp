/*
 * Looks up the player's capsule collider once at start, disables it on a key press and logs
 * trigger contacts.
 */
#include "game/exploration/TestSango.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace game {

void TestSango::Register(engine::TypeRegistry& registry) {
    registry.Add<TestSango>("TestSango")
        .Field("player", &TestSango::player)
        .Field("collider", &TestSango::collider, {.sceneSettable = false});
}

// The collider stays null when there is no player or the player has no capsule.
void TestSango::Start() { collider = player ? player->GetComponent<engine::CapsuleCollider>() : nullptr; }

void TestSango::Update() {
    if (!runtime().input().GetKeyDown(engine::Key::Space)) return;
    if (collider) collider->SetEnabled(false);
    engine::Log("colliderをfalseにした");
}

// There is no tag test, so contacts from things other than the player are logged too.
void TestSango::OnTriggerEnter(engine::Collider&) { engine::Log("TriggerEnterした"); }

void TestSango::OnTriggerExit(engine::Collider&) { engine::Log("TriggerExitした"); }

}  // namespace game
