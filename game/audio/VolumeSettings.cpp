// Volume sliders to mixer decibels, and the orientation and depth-of-field switches.
#include "game/audio/VolumeSettings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/App.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/interaction/DofController.hpp"

namespace game {

// ConvertVolumeToDb is bound through a lambda that drops the returned decibels, so calling that
// operation by name changes nothing.
void VolumeSettings::Register(engine::TypeRegistry& registry) {
    registry.Add<VolumeSettings>("VolumeSettings")
        .Field("audioMixer", &VolumeSettings::audioMixer)
        .Field("sliderM", &VolumeSettings::sliderM)
        .Field("sliderB", &VolumeSettings::sliderB)
        .Field("sliderBr", &VolumeSettings::sliderBr)
        .Field("sliderS", &VolumeSettings::sliderS)
        .Field("sliderSf", &VolumeSettings::sliderSf)
        .Field("Fire", &VolumeSettings::Fire)
        .Field("toggle", &VolumeSettings::toggle)
        .Field("dofContoroller", &VolumeSettings::dofContoroller)
        .Field("toggleDof", &VolumeSettings::toggleDof)
        .OpFn<float>("ConvertVolumeToDb", [](VolumeSettings& v, float volume) { v.ConvertVolumeToDb(volume); })
        .Op("SetMaster", &VolumeSettings::SetMaster)
        .Op("SetBGM", &VolumeSettings::SetBGM)
        .Op("SetBGMradio", &VolumeSettings::SetBGMradio)
        .Op("SetSE", &VolumeSettings::SetSE)
        .Op("SetSEfire", &VolumeSettings::SetSEfire)
        .Op("OnToggleChanged", &VolumeSettings::OnToggleChanged)
        .Op("OnToggleDofChanged", &VolumeSettings::OnToggleDofChanged)
        .Op("FireSoundOn", &VolumeSettings::FireSoundOn);
}

// A volume of 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
float VolumeSettings::ConvertVolumeToDb(float volume) const {
    constexpr float kSilent = -80.0f;
    // Written so that a NaN from a broken slider also counts as silence.
    if (!(volume > 0.0f)) return kSilent;
    // The early return keeps 0 away from log10, and the cap at 1 turns a volume of 1.5 into 0 dB.
    // Very small volumes still need the lower clamp: 0.00001 would come out at -100 dB and is
    // raised to -80.
    float decibels = 20.0f * std::log10(std::min(volume, 1.0f));
    return std::clamp(decibels, kSilent, 0.0f);
}

// The slider's current position is read at the moment of the call. With no mixer or no slider
// assigned, the mixer parameter keeps its present value.
void VolumeSettings::Apply(const engine::Ref<engine::Slider>& slider, const char* parameter) {
    if (!audioMixer || !slider) return;
    audioMixer->SetFloat(parameter, ConvertVolumeToDb(slider->value()));
}

void VolumeSettings::SetMaster(float) { Apply(sliderM, "volMaster"); }
void VolumeSettings::SetBGM(float) { Apply(sliderB, "volBGM"); }
void VolumeSettings::SetBGMradio(float) { Apply(sliderBr, "volBGMradio"); }
void VolumeSettings::SetSE(float) { Apply(sliderS, "volSE"); }
void VolumeSettings::SetSEfire(float) { Apply(sliderSf, "volSEfire"); }

// Start does not call this, so the orientation changes only when the operation itself is invoked.
void VolumeSettings::OnToggleChanged() {
    if (!toggle) return;
    runtime().app().SetOrientation(toggle->isOn() ? engine::ScreenOrientation::LandscapeLeft
                                                  : engine::ScreenOrientation::Portrait);
}

void VolumeSettings::OnToggleDofChanged() {
    if (!toggleDof || !dofContoroller) return;
    if (toggleDof->isOn()) dofContoroller->DofON();
    else dofContoroller->DofOFF();
}

// Both an unset `Fire` and one without an AudioSource are accepted, and then nothing plays.
void VolumeSettings::FireSoundOn() {
    if (!Fire) return;
    if (auto* source = Fire->GetComponent<engine::AudioSource>()) source->Play();
}

// The zeros are not volumes: the setters ignore their argument and read their sliders. A slider
// standing at 0.5 therefore sets its channel to about -6 dB, not to silence.
void VolumeSettings::Start() {
    SetMaster(0);
    SetBGM(0);
    SetBGMradio(0);
    SetSE(0);
    SetSEfire(0);
    OnToggleDofChanged();
}

}  // namespace game
