/*
 * Copies progress between scene components and the settings store, in both directions through the
 * same keys. Awake loads plain values first, then the active flags of the entity hierarchies, then
 * the depth-of-field toggle. Pause and focus changes meet in ChangeBackgroundStatus, whose flag
 * turns a pair of them into one save, while quitting saves regardless of that flag. Saving gathers
 * everything in the store and flushes once at the end. A reference that resolves to nothing is
 * skipped both ways, so its stored keys keep their last values.
 */
#include "game/core/SaveLoadManager.hpp"

#include <cmath>

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/core/Counter.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "game/sky/MatColorController.hpp"

namespace game {
namespace {

// Activity and toggle keys: 1 means on, 2 off, anything else leaves the scene's state.
constexpr int kOn = 1;
// The loads read a missing key as 0, so off needs a value of its own; with 0 for off, an entity
// never saved before would be switched off.
constexpr int kOff = 2;

// The store keeps a NaN or an infinity bit for bit, but no stamina or volume can be one: a player left
// with a NaN stamina could never harvest again. Such a value counts as absent.
float LoadFiniteFloat(const engine::SettingsStore& store, const char* key, float defaultValue) {
    // An absent key already yields defaultValue here, so only a stored non-finite number reaches
    // the log line.
    float v = store.GetFloat(key, defaultValue);
    if (std::isfinite(v)) return v;
    engine::Log(std::string("セーブデータ ") + key + " の値 " + (std::isnan(v) ? "NaN" : v > 0 ? "+∞" : "-∞") +
                " は数ではないので無視");
    return defaultValue;
}

}  // namespace

// The five volumes and the three plants, in the order of the save format.
const std::pair<engine::Ref<engine::Slider> SaveLoadManager::*, const char*> SaveLoadManager::kVolumeKeys[5] = {
    {&SaveLoadManager::sliderM, "volMaster"}, {&SaveLoadManager::sliderB, "volBGM"},
    {&SaveLoadManager::sliderBr, "volBGMradio"}, {&SaveLoadManager::sliderS, "volSE"},
    {&SaveLoadManager::sliderSf, "volSEfire"}};
// LoadValues and SaveValues both loop over these member-pointer tables, so each plant or slider is
// read from the key it is written to.
const std::pair<engine::Ref<Kinomi> SaveLoadManager::*, const char*> SaveLoadManager::kPlantKeys[3] = {
    {&SaveLoadManager::kinomi1, "GrowLv1"}, {&SaveLoadManager::kinomi2, "GrowLv2"}, {&SaveLoadManager::kinomi3, "GrowLv3"}};

namespace {

// The key joins the root's name and the entity's own, without the path between: under a root "A",
// the root itself gets "AA" and a descendant "B" gets "AB" at whatever depth. Entities with the
// same name under one root therefore share a key; on saving, the last one walked sets its value.
void Walk(engine::Entity& root, engine::Entity& e, std::vector<ActivityEntry>& out) {
    out.push_back({root.name() + e.name(), &e});
    for (engine::Entity* child : e.children()) Walk(root, *child, out);
}

}  // namespace

// The entries hold raw pointers, good only while the entities live; a caller that may destroy some
// during the loop needs references, as LoadActivity takes.
std::vector<ActivityEntry> ActivitySnapshotWalk(engine::Entity& root) {
    std::vector<ActivityEntry> out;
    Walk(root, root, out);
    return out;
}

void SaveLoadManager::Register(engine::TypeRegistry& registry) {
    registry.Add<SaveLoadManager>("SaveLoadManager")
        .Field("counter", &SaveLoadManager::counter)
        .Field("kaihouLevel", &SaveLoadManager::kaihouLevel)
        .Field("sliderM", &SaveLoadManager::sliderM)
        .Field("sliderB", &SaveLoadManager::sliderB)
        .Field("sliderBr", &SaveLoadManager::sliderBr)
        .Field("sliderS", &SaveLoadManager::sliderS)
        .Field("sliderSf", &SaveLoadManager::sliderSf)
        .Field("matColorController", &SaveLoadManager::matColorController)
        .Field("gameObj", &SaveLoadManager::gameObj)
        .Field("uiObj", &SaveLoadManager::uiObj)
        .Field("kinomi1", &SaveLoadManager::kinomi1)
        .Field("kinomi2", &SaveLoadManager::kinomi2)
        .Field("kinomi3", &SaveLoadManager::kinomi3)
        .Field("toggleDof", &SaveLoadManager::toggleDof)
        .Field("_isBackground", &SaveLoadManager::_isBackground, {.sceneSettable = false})
        .Op("ChangeBackgroundStatus", &SaveLoadManager::ChangeBackgroundStatus);
}

// Creation steps all run before start steps, so the loaded values are in place when a component
// such as VolumeSettings reads its sliders in Start.
void SaveLoadManager::Awake() { Load(); }

void SaveLoadManager::OnAppPause(bool paused) { ChangeBackgroundStatus(paused); }
void SaveLoadManager::OnAppFocus(bool focused) { ChangeBackgroundStatus(!focused); }

void SaveLoadManager::OnAppQuit() {
    engine::Log("セーブ");
    SaveSet();
}

// Pause and focus loss can both report one departure. The first call saves and sets the flag, and
// the second finds it already equal and returns; coming back works the same way and only logs.
void SaveLoadManager::ChangeBackgroundStatus(bool isBackground) {
    if (isBackground == _isBackground) return;
    if (isBackground) SaveSet();
    else engine::Log("アプリがバックグラウンドから復帰");
    _isBackground = isBackground;
}

// Values go in before the activity flags, so that whatever an activation wakes finds the loaded
// numbers in their owners.
void SaveLoadManager::Load() {
    runtime().app().SetTargetFrameRate(30);
    engine::Log("ロード");
    LoadValues();
    LoadAllActive();
    LoadAllActiveUI();
    LoadToggle();
}

void SaveLoadManager::LoadValues() {
    auto& store = engine::SettingsStore::Of(runtime());
    if (Counter* c = counter.get()) {
        c->scoreKinomi = store.GetInt("ScoreKinomi", 0);
        c->scoreFish = store.GetInt("ScoreFish", 0);
        // A damaged cap or stamina falls back to 100, the same as in a new game, not to the
        // scene's value.
        c->maxHp = LoadFiniteFloat(store, "MaxHp", 100);
        c->hp = LoadFiniteFloat(store, "Hp", 100);
        c->addKinomi = store.GetInt("AddKinomi", 1);
        c->addFish = store.GetInt("AddFish", 1);
    }
    if (KaihouLevel* k = kaihouLevel.get()) {
        k->storyLv = store.GetInt("StoryLv", 0);
        k->itemLv = store.GetInt("ItemLv", 0);
    }
    // Through the sliders, so that their listeners hear the loaded values.
    for (const auto& [slider, key] : kVolumeKeys)
        if (engine::Slider* s = (this->*slider).get()) s->SetValue(LoadFiniteFloat(store, key, 100));
    if (auto* m = matColorController.get()) m->day = store.GetInt("Day", 0);
    for (const auto& [plant, key] : kPlantKeys)
        if (Kinomi* k = (this->*plant).get()) k->growLv = store.GetInt(key, 0);
}

// Key names and types must match LoadValues exactly. This fills the store only; the flush is left
// to SaveSet.
void SaveLoadManager::SaveValues() {
    auto& store = engine::SettingsStore::Of(runtime());
    if (Counter* c = counter.get()) {
        store.SetInt("ScoreKinomi", c->scoreKinomi);
        store.SetInt("ScoreFish", c->scoreFish);
        store.SetFloat("MaxHp", c->maxHp);
        store.SetFloat("Hp", c->hp);
        store.SetInt("AddKinomi", c->addKinomi);
        store.SetInt("AddFish", c->addFish);
    }
    if (KaihouLevel* k = kaihouLevel.get()) {
        store.SetInt("StoryLv", k->storyLv);
        store.SetInt("ItemLv", k->itemLv);
    }
    for (const auto& [slider, key] : kVolumeKeys)
        if (engine::Slider* s = (this->*slider).get()) store.SetFloat(key, s->value());
    if (auto* m = matColorController.get()) store.SetInt("Day", m->day);
    for (const auto& [plant, key] : kPlantKeys)
        if (Kinomi* k = (this->*plant).get()) store.SetInt(key, k->growLv);
}

// The flush has to stay last, since it is the only one and must cover all four groups of writes.
void SaveLoadManager::SaveSet() {
    SaveValues();
    SaveAllActive();
    SaveAllActiveUI();
    SaveToglle();
    engine::SettingsStore::Of(runtime()).Flush();
}

namespace {

// The snapshot walk's order and keys, each key made in one buffer as the walk reaches its entity: the
// save set runs in the frame that loses the focus, and writing a flag changes no entity.
void SaveActivityUnder(engine::SettingsStore& store, const std::string& rootName, engine::Entity& e, std::string& key) {
    key.assign(rootName).append(e.name());
    // The flag must be stored before the children are visited, because the recursion overwrites
    // the shared key buffer.
    store.SetInt(key, e.activeSelf() ? kOn : kOff);
    for (engine::Entity* child : e.children()) SaveActivityUnder(store, rootName, *child, key);
}

void SaveActivity(engine::SettingsStore& store, engine::Entity* root) {
    if (!root) return;
    std::string key;
    SaveActivityUnder(store, root->name(), *root, key);
}

void LoadActivity(engine::SettingsStore& store, engine::Entity* root) {
    if (!root) return;
    // The walk is taken before any change, so entities woken by an activation cannot reorder it.
    std::vector<ActivityEntry> walk = ActivitySnapshotWalk(*root);
    // Activating one entity may run code that destroys another later in the walk. The references
    // are made before the first change, in the same order as the walk, so index i pairs each key
    // with its entity.
    std::vector<engine::EntityRef> refs;
    for (const auto& entry : walk) refs.emplace_back(entry.entity);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        engine::Entity* e = refs[i].get();
        if (!e) continue;
        // A key that was never saved reads as 0 and matches neither branch, so an entity new to
        // the scene keeps the state the scene gave it.
        int v = store.GetInt(walk[i].key, 0);
        if (v == kOn) e->SetActive(true);
        else if (v == kOff) e->SetActive(false);
    }
}

}  // namespace

void SaveLoadManager::SaveAllActive() { SaveActivity(engine::SettingsStore::Of(runtime()), gameObj.get()); }

void SaveLoadManager::SaveAllActiveUI() {
    auto& store = engine::SettingsStore::Of(runtime());
    // Saving and loading stop at the same bound: of 25 roots only the first 22 are handled, of 10
    // all are. The index is not part of the key, so an unset slot shifts nothing.
    for (std::size_t i = 0; i < uiObj.size() && i < kUiRoots; ++i) SaveActivity(store, uiObj[i].get());
}

void SaveLoadManager::LoadAllActive() { LoadActivity(engine::SettingsStore::Of(runtime()), gameObj.get()); }

void SaveLoadManager::LoadAllActiveUI() {
    auto& store = engine::SettingsStore::Of(runtime());
    for (std::size_t i = 0; i < uiObj.size() && i < kUiRoots; ++i) LoadActivity(store, uiObj[i].get());
}

void SaveLoadManager::SaveToglle() {
    if (engine::Toggle* t = toggleDof.get()) engine::SettingsStore::Of(runtime()).SetInt("DofSetting", t->isOn() ? kOn : kOff);
}

// Without a stored choice the toggle keeps its scene state. VolumeSettings applies the outcome
// later, when its Start calls OnToggleDofChanged.
void SaveLoadManager::LoadToggle() {
    engine::Toggle* t = toggleDof.get();
    if (!t) return;
    int v = engine::SettingsStore::Of(runtime()).GetInt("DofSetting", 0);
    if (v == kOn) t->SetIsOn(true);
    else if (v == kOff) t->SetIsOn(false);
}

}  // namespace game
