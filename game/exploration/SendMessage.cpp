/*
 * Passes a message to the story when a tagged collider enters the trigger.
 */
#include "game/exploration/SendMessage.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "game/exploration/StoryLink.hpp"

namespace game {

void SendMessage::Register(engine::TypeRegistry& registry) {
    registry.Add<SendMessage>("SendMessage")
        .Field("flowchart", &SendMessage::flowchart)
        .Field("message", &SendMessage::message);
}

void SendMessage::OnTriggerEnter(engine::Collider& other) {
    // The tag is read from the entity that owns the collider, not from a parent.
    if (flowchart && ContactTagged(other, "Player")) flowchart->SendMessage(message);
}

}  // namespace game
