// Registers every component type of the game on top of the engine's.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Engine types and game types together: what the runner, the window and tests load scenes with.
void RegisterAllTypes(engine::TypeRegistry& registry);

}  // namespace game
