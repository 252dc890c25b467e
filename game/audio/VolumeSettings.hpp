// The settings menu's sound side: five volume sliders turned into decibels of the mixer's exposed
// parameters, the screen-orientation switch, the depth-of-field switch and the fire-sound trigger.
//
// Start re-applies what the saved-state load put into the sliders and the depth-of-field toggle at
// creation: the five channels in the order master, music, radio, effects, fire, then
// OnToggleDofChanged. The camera-focus component fetches its effects at creation (or at the first
// call, if the load reaches it first), and every creation step runs before any start step, so this
// start finds them whichever of the two comes first in the scene.
//
// Slider positions are 0 (silent) to 1 (full); the mixer takes -80 dB to 0 dB. The orientation switch
// is not saved: each run starts from the scene's toggle and the app's portrait orientation.
#pragma once

#include <memory>

#include "engine/audio/AudioMixer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Slider;
class Toggle;
class TypeRegistry;
}  // namespace engine

namespace game {

class DofController;

class VolumeSettings : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    engine::Ref<engine::Slider> sliderM;
    engine::Ref<engine::Slider> sliderB;
    engine::Ref<engine::Slider> sliderBr;
    engine::Ref<engine::Slider> sliderS;
    engine::Ref<engine::Slider> sliderSf;
    engine::EntityRef Fire;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<DofController> dofContoroller;
    engine::Ref<engine::Toggle> toggleDof;

    // 20 log10 of the volume held to [0, 1], held to [-80, 0]: silence (and anything not above 0) is -80.
    float ConvertVolumeToDb(float volume) const;
    // Each takes the value its slider passes, but reads the slider itself, as the saved state sets it.
    void SetMaster(float volume);
    void SetBGM(float volume);
    void SetBGMradio(float volume);
    void SetSE(float volume);
    void SetSEfire(float volume);
    void OnToggleChanged();
    void OnToggleDofChanged();
    void FireSoundOn();

    void Start() override;

private:
    void Apply(const engine::Ref<engine::Slider>& slider, const char* parameter);

    std::shared_ptr<engine::AudioMixer> audioMixer;
};

}  // namespace game
