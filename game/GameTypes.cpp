/*
 * Fills one type registry with the engine's types and then the game's classes, so that scene text
 * can refer to them by type name, as the fuzz story scene does with "Counter". The single function
 * keeps no state: it passes the caller's registry by reference to the engine's registration and
 * then to each class's own Register, and the result stays in that registry. The fuzz runtime runs
 * it inside a function-local static and hands the filled registry to each runtime it makes, so
 * registration is finished before a scene loads. A new class needs both its header in the include
 * list and its own line in the function.
 */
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
#include "game/activities/RainHint.hpp"
#include "game/activities/Maro.hpp"
#include "game/activities/Nabe.hpp"
#include "game/activities/RadioOnOff.hpp"
#include "game/core/Counter.hpp"
#include "game/core/OfflineTimeManager.hpp"
#include "game/core/OnlineManager.hpp"
#include "game/exploration/PlayerMove.hpp"
#include "game/exploration/Player2Move.hpp"
#include "game/exploration/PlayerHP.hpp"
#include "game/exploration/FootstepSEPlayerSimple.hpp"
#include "game/exploration/DanceArea.hpp"
#include "game/exploration/PushToggle.hpp"
#include "game/exploration/CheckObj.hpp"
#include "game/exploration/SendMessage.hpp"
#include "game/exploration/TestSango.hpp"
#include "game/exploration/FishMove.hpp"
#include "game/exploration/FishMureMove.hpp"
#include "game/exploration/SpawnFish.hpp"
#include "game/exploration/WavePosChange.hpp"
#include "game/exploration/CameraManager.hpp"
#include "game/exploration/CameraChange.hpp"
#include "game/exploration/ObjectMarker.hpp"
#include "game/exploration/PlayerUI.hpp"
#include "game/dialogue/SayDO.hpp"
#include "game/dialogue/TextMessageViewer.hpp"
#include "game/dialogue/TextMessageViewerForFlowchart.hpp"
#include "game/menus/PageClose.hpp"
#include "game/menus/SaveTransferMenu.hpp"
#include "game/menus/TransitionPostEffect.hpp"
#include "game/menus/UIMove.hpp"
#include "game/menus/UIOpenClose.hpp"
#include "game/menus/LandscapePlacement.hpp"
#include "game/menus/LockedEntry.hpp"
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
#include "game/sky/NightShade.hpp"
#include "game/inventory/ButtonEvent.hpp"
#include "game/inventory/CreateItemButton.hpp"
#include "game/inventory/ItemButton.hpp"
#include "game/inventory/ItemforFlowchart.hpp"
#include "game/inventory/OperationStatusWindow.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"
#include "game/inventory/StatusWindowStatus.hpp"
#include "game/inventory/opButton.hpp"
#include "game/progression/DoneFlag.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "game/progression/ThinkSettings.hpp"
#include "game/progression/UIshopButton.hpp"
#include "game/progression/UIstoryButton.hpp"

namespace game {

// Each subsystem adds its classes here, one line each, in its own block.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    // Callers such as the fuzz runtime make no separate call for the engine's types, so they enter
    // the registry only through this line. The scene in the story fuzz target depends on it: of
    // the types it names, Counter has a line below, while Flowchart, RectTransform, Canvas and
    // Text have none.
    engine::RegisterEngineTypes(registry);

    // core
    Counter::Register(registry);
    // This covers the class itself. Its nested ClassSaveData goes through FromRecordJson and
    // ToRecordJson, which take no registry, so the record fuzz target reads and writes it without
    // calling this function.
    OfflineTimeManager::Register(registry);
    OnlineManager::Register(registry);
    SaveLoadManager::Register(registry);

    // exploration
    PlayerMove::Register(registry);
    Player2Move::Register(registry);
    PlayerHP::Register(registry);
    FootstepSEPlayerSimple::Register(registry);
    DanceArea::Register(registry);
    PushToggle::Register(registry);
    CheckObj::Register(registry);
    // SendMessage is a class here, like the names around it, so this line registers a type and
    // sends nothing.
    SendMessage::Register(registry);
    TestSango::Register(registry);
    FishMove::Register(registry);
    FishMureMove::Register(registry);
    SpawnFish::Register(registry);
    WavePosChange::Register(registry);
    CameraManager::Register(registry);
    CameraChange::Register(registry);
    ObjectMarker::Register(registry);
    PlayerUI::Register(registry);

    // dialogue
    SayDO::Register(registry);
    TextMessageViewer::Register(registry);
    TextMessageViewerForFlowchart::Register(registry);

    // menus
    UIMove::Register(registry);
    UIOpenClose::Register(registry);
    LockedEntry::Register(registry);
    LandscapePlacement::Register(registry);
    PageClose::Register(registry);
    SaveTransferMenu::Register(registry);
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
    // The one class here that sits inside a further scope, SkyColor, so its name must be
    // qualified; the others are found directly from namespace game.
    SkyColor::MatColorController::Register(registry);
    NightShade::Register(registry);

    // activities: nut plants and the visiting bird
    Kinomi::Register(registry);
    RainHint::Register(registry);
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

    // progression
    KaihouLevel::Register(registry);
    UIstoryButton::Register(registry);
    UIshopButton::Register(registry);
    ThinkSettings::Register(registry);
    DoneFlag::Register(registry);

    // inventory
    StatusWindowItemDataBase::Register(registry);
    StatusWindowStatus::Register(registry);
    ItemforFlowchart::Register(registry);
    OperationStatusWindow::Register(registry);
    ButtonEvent::Register(registry);
    CreateItemButton::Register(registry);
    ItemButton::Register(registry);
    // The lower-case first letter is part of the class name and must match its header. As with the
    // lines above, no result is checked, and the function returns void, so a caller gets no
    // success value to test.
    opButton::Register(registry);
}

}  // namespace game
