#include "game/GameTypes.hpp"

#include "engine/EngineTypes.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "game/activities/Bird.hpp"
#include "game/sky/CloudMake.hpp"
#include "game/sky/CloudMove.hpp"
#include "game/sky/MatColorController.hpp"

namespace game {

void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);

    // sky
    CloudMake::Register(registry);
    CloudMove::Register(registry);
    SkyColor::MatColorController::Register(registry);

    // activities: the visiting bird
    Bird::Register(registry);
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
