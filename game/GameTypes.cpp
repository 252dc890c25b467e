#include "game/GameTypes.hpp"

#include "engine/EngineTypes.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "game/core/Counter.hpp"
#include "game/core/OfflineTimeManager.hpp"
#include "game/core/OnlineManager.hpp"
#include "game/dialogue/SayDO.hpp"
#include "game/dialogue/TextMessageViewer.hpp"
#include "game/dialogue/TextMessageViewerForFlowchart.hpp"
#include "game/menus/PageClose.hpp"
#include "game/menus/TransitionPostEffect.hpp"
#include "game/menus/UIMove.hpp"
#include "game/menus/UIOpenClose.hpp"

namespace game {

// Each subsystem adds its classes here, one line each, in its own block.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);

    // core
    Counter::Register(registry);
    OfflineTimeManager::Register(registry);
    OnlineManager::Register(registry);

    // dialogue
    SayDO::Register(registry);
    TextMessageViewer::Register(registry);
    TextMessageViewerForFlowchart::Register(registry);

    // menus
    UIMove::Register(registry);
    UIOpenClose::Register(registry);
    PageClose::Register(registry);
    TransitionPostEffect::Register(registry);
}

}  // namespace game
