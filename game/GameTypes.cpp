#include "game/GameTypes.hpp"

#include "engine/EngineTypes.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "game/core/Counter.hpp"
#include "game/core/OfflineTimeManager.hpp"
#include "game/core/OnlineManager.hpp"
#include "game/inventory/ButtonEvent.hpp"
#include "game/inventory/CreateItemButton.hpp"
#include "game/inventory/ItemButton.hpp"
#include "game/inventory/ItemforFlowchart.hpp"
#include "game/inventory/OperationStatusWindow.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"
#include "game/inventory/StatusWindowStatus.hpp"
#include "game/inventory/opButton.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "game/progression/ThinkSettings.hpp"
#include "game/progression/UIshopButton.hpp"
#include "game/progression/UIstoryButton.hpp"

namespace game {

// Each subsystem adds its classes here, one line each, in its own block.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);

    // core
    Counter::Register(registry);
    OfflineTimeManager::Register(registry);
    OnlineManager::Register(registry);

    // progression
    KaihouLevel::Register(registry);
    UIstoryButton::Register(registry);
    UIshopButton::Register(registry);
    ThinkSettings::Register(registry);

    // inventory
    StatusWindowItemDataBase::Register(registry);
    StatusWindowStatus::Register(registry);
    ItemforFlowchart::Register(registry);
    OperationStatusWindow::Register(registry);
    ButtonEvent::Register(registry);
    CreateItemButton::Register(registry);
    ItemButton::Register(registry);
    opButton::Register(registry);
}

}  // namespace game
