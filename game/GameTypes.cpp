#include "game/GameTypes.hpp"

#include "engine/EngineTypes.hpp"
#include "engine/reflect/TypeRegistry.hpp"

namespace game {

void RegisterAllTypes(engine::TypeRegistry& registry) { engine::RegisterEngineTypes(registry); }

}  // namespace game
