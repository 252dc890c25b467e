#include "game/GameTypes.hpp"

#include "engine/EngineTypes.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "game/activities/Bigbird.hpp"
#include "game/activities/Bird.hpp"
#include "game/activities/Fish.hpp"
#include "game/activities/Fishing.hpp"
#include "game/activities/FishingHari.hpp"
#include "game/activities/Ketoru.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/activities/Maro.hpp"
#include "game/activities/Nabe.hpp"
#include "game/activities/RadioOnOff.hpp"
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
#include "game/core/SaveLoadManager.hpp"
#include "game/interaction/DofController.hpp"
#include "game/interaction/FaceChange.hpp"
#include "game/interaction/PlayerClicked.hpp"
#include "game/interaction/ScreenPoint.hpp"
#include "game/audio/SoundSlider.hpp"
#include "game/audio/VolumeSettings.hpp"
#include "game/sky/CloudMake.hpp"
#include "game/sky/CloudMove.hpp"
#include "game/sky/MatColorController.hpp"

namespace game {

// Each subsystem adds its classes here, one line each, in its own block.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);

    // core
    Counter::Register(registry);
    OfflineTimeManager::Register(registry);
    OnlineManager::Register(registry);
    SaveLoadManager::Register(registry);

    // dialogue
    SayDO::Register(registry);
    TextMessageViewer::Register(registry);
    TextMessageViewerForFlowchart::Register(registry);

    // menus
    UIMove::Register(registry);
    UIOpenClose::Register(registry);
    PageClose::Register(registry);
    TransitionPostEffect::Register(registry);

    // interaction
    ScreenPoint::Register(registry);
    PlayerClicked::Register(registry);
    FaceChange::Register(registry);
    DofController::Register(registry);

    // audio
    VolumeSettings::Register(registry);
    SoundSlider::Register(registry);

    // sky
    CloudMake::Register(registry);
    CloudMove::Register(registry);
    SkyColor::MatColorController::Register(registry);

    // activities: nut plants and the visiting bird
    Kinomi::Register(registry);
    Bird::Register(registry);

    // activities: fishing, fish, the big bird, the pot, the kettle, the marshmallow and the radio
    Fishing::Register(registry);
    FishingHari::Register(registry);
    Fish::Register(registry);
    Bigbird::Register(registry);
    Nabe::Register(registry);
    Ketoru::Register(registry);
    Maro::Register(registry);
    RadioOnOff::Register(registry);
}

}  // namespace game
