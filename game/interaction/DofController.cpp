// Depth of field on all five profiles together, and the avatar and sky views.
#include "game/interaction/DofController.hpp"

#include <string>

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"

namespace game {

namespace {

// Only Bokeh reads as "bokeh"; whatever other mode the effect holds reads as "off", and a null
// effect as "none".
std::string ModeName(const engine::DepthOfField* effect) {
    if (effect == nullptr) return "none";
    return effect->mode == engine::DepthOfFieldMode::Bokeh ? "bokeh" : "off";
}

// The result is a plain pointer into the profile and owns nothing, so it is good only while that
// profile keeps its effect. A null profile gives null, just like a profile without the effect.
engine::DepthOfField* EffectOf(const std::shared_ptr<engine::PostProcessProfile>& profile) {
    return profile ? profile->depthOfField() : nullptr;
}

}  // namespace

// The dof entries are computed on each read, so they show the mode at that moment. Until
// FetchEffects has run they read "none", the same as for an effect that is missing.
void DofController::Register(engine::TypeRegistry& registry) {
    registry.Add<DofController>("DofController")
        .Field("volume", &DofController::volume)
        .Property("dof", [](const DofController& c) { return ModeName(c.dof); })
        .Field("volumeSky", &DofController::volumeSky)
        .Field("volumeSkystar", &DofController::volumeSkystar)
        .Field("volumeFishing", &DofController::volumeFishing)
        .Field("volumeStory", &DofController::volumeStory)
        .Property("dofSky", [](const DofController& c) { return ModeName(c.dofSky); })
        .Property("dofSkystar", [](const DofController& c) { return ModeName(c.dofSkystar); })
        .Property("dofFishing", [](const DofController& c) { return ModeName(c.dofFishing); })
        .Property("dofStory", [](const DofController& c) { return ModeName(c.dofStory); })
        .Field("skyCamera", &DofController::skyCamera)
        .Field("buttonS", &DofController::buttonS)
        .Static("UIMovingNow", &DofController::UIMovingNow)
        .Op("DofON", &DofController::DofON)
        .Op("DofOFF", &DofController::DofOFF)
        .Op("ViewSky", &DofController::ViewSky)
        .Op("ViewPlayer", &DofController::ViewPlayer);
}

void DofController::Awake() { FetchEffects(); }

void DofController::FetchEffects() {
    if (fetched_) return;
    // Set before the lookups, so even a fetch that finds nothing is final: volumes or profiles
    // assigned later are not picked up.
    fetched_ = true;
    dof = volume ? EffectOf(volume->profile) : nullptr;
    dofSky = volumeSky ? EffectOf(volumeSky->profile) : nullptr;
    dofSkystar = volumeSkystar ? EffectOf(volumeSkystar->profile) : nullptr;
    dofFishing = volumeFishing ? EffectOf(volumeFishing->profile) : nullptr;
    dofStory = volumeStory ? EffectOf(volumeStory->profile) : nullptr;
    // A profile without the effect is a scene fault; say which, once, and switch the others.
    const char* names[] = {"volume", "volumeSky", "volumeSkystar", "volumeFishing", "volumeStory"};
    // The index pairs names[i] with Effect(i), so both must keep one order: i = 2 checks
    // dofSkystar and reports "volumeSkystar". An unset volume reference is logged in the same
    // words as a profile lacking the effect.
    for (int i = 0; i < 5; ++i)
        if (Effect(i) == nullptr)
            engine::Log("DofController on '" + entity().Path() + "': " + names[i] + " has no depth-of-field effect");
}

const engine::DepthOfField* DofController::Effect(int index) const {
    switch (index) {
        case 0: return dof;
        case 1: return dofSky;
        case 2: return dofSkystar;
        case 3: return dofFishing;
        case 4: return dofStory;
        default: return nullptr;
    }
}

void DofController::SetModes(engine::DepthOfFieldMode mode) {
    // Does the work only if Awake has not run yet; afterwards it returns at once.
    FetchEffects();
    for (engine::DepthOfField* effect : {dof, dofSky, dofSkystar, dofFishing, dofStory})
        if (effect != nullptr) effect->mode = mode;
}

void DofController::DofON() {
    SetModes(engine::DepthOfFieldMode::Bokeh);
    engine::Log("DofON");
}

void DofController::DofOFF() {
    SetModes(engine::DepthOfFieldMode::Off);
    engine::Log("DofOFF");
}

void DofController::ViewSky() {
    if (UIMovingNow) return;
    if (skyCamera) skyCamera->SetActive(true);
    if (buttonS) buttonS->SetActive(false);
}

void DofController::ViewPlayer() {
    if (UIMovingNow) return;
    // An active buttonS is taken to mean the avatar view is already showing. With no buttonS set
    // the test fails, and skyCamera is still switched off.
    if (buttonS && buttonS->activeSelf()) return;
    if (skyCamera) skyCamera->SetActive(false);
    if (buttonS) buttonS->SetActive(true);
}

}  // namespace game
