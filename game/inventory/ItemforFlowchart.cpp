// The item command of the story.
#include "game/inventory/ItemforFlowchart.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"

namespace game {

// Registers with the story's commands instead of adding a plain component, and on entry logs a
// line and passes control on.
void ItemforFlowchart::Register(engine::TypeRegistry& registry) {
    engine::StoryCommands(registry).Add<ItemforFlowchart>(
        "ItemforFlowchart", {.category = "Item", .help = "A placeholder for item commands: writes \"Test\" to the log."});
}

void ItemforFlowchart::OnEnter() {
    engine::Log("Test");
    // Hands control back to the block, which would otherwise wait at this command.
    Continue();
}

}  // namespace game
