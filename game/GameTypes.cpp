#include "game/GameTypes.hpp"

#include "engine/EngineTypes.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "game/core/Counter.hpp"
#include "game/core/OfflineTimeManager.hpp"
#include "game/core/OnlineManager.hpp"

namespace game {

// Each subsystem adds its classes here, one line each, in its own block.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);

    // core
    Counter::Register(registry);
    OfflineTimeManager::Register(registry);
    OnlineManager::Register(registry);
}

}  // namespace game
