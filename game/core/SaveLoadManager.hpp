// Moves the game's progress between the running scene and the settings store. At creation it sets the
// frame-rate target and loads every saved value into its owner; when the app goes to the background,
// loses focus or quits it writes them back and flushes. The keys, their types, defaults and moments of
// writing are the save format (docs/save-format.md); they never change without a migration.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Slider;
class Toggle;
class TypeRegistry;
}  // namespace engine

namespace game {

class Counter;
class KaihouLevel;
class Kinomi;
namespace SkyColor {
class MatColorController;
}

class SaveLoadManager : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);
    static constexpr int kUiRoots = 22;

    engine::Ref<Counter> counter;
    engine::Ref<KaihouLevel> kaihouLevel;
    engine::Ref<engine::Slider> sliderM;
    engine::Ref<engine::Slider> sliderB;
    engine::Ref<engine::Slider> sliderBr;
    engine::Ref<engine::Slider> sliderS;
    engine::Ref<engine::Slider> sliderSf;
    engine::Ref<SkyColor::MatColorController> matColorController;
    engine::EntityRef gameObj;
    std::vector<engine::EntityRef> uiObj;
    engine::Ref<Kinomi> kinomi1;
    engine::Ref<Kinomi> kinomi2;
    engine::Ref<Kinomi> kinomi3;
    engine::Ref<engine::Toggle> toggleDof;

    void Awake() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

    void ChangeBackgroundStatus(bool isBackground);
    // Writes every key of the save format from the scene and flushes; also what an export of the save
    // runs first, so that the file holds the progress of that moment.
    void SaveSet();

private:
    void Load();
    void SaveValues();
    void LoadValues();
    void SaveAllActive();
    void SaveAllActiveUI();
    void SaveToglle();
    void LoadAllActive();
    void LoadAllActiveUI();
    void LoadToggle();

    bool _isBackground = false;

    static const std::pair<engine::Ref<engine::Slider> SaveLoadManager::*, const char*> kVolumeKeys[5];
    static const std::pair<engine::Ref<Kinomi> SaveLoadManager::*, const char*> kPlantKeys[3];
};

// The entities of a root's hierarchy in the order the activity snapshot walks them: the root, then all
// descendants depth-first in sibling order, inactive ones included; each with its key (root name + name).
struct ActivityEntry {
    std::string key;
    engine::Entity* entity;
};
std::vector<ActivityEntry> ActivitySnapshotWalk(engine::Entity& root);

}  // namespace game
