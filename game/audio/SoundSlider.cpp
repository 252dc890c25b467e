// The master-volume slider with arrow-key control.
#include "game/audio/SoundSlider.hpp"

#include <algorithm>

#include "engine/app/Log.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Slider.hpp"

namespace game {

void SoundSlider::Register(engine::TypeRegistry& registry) {
    registry.Add<SoundSlider>("SoundSlider")
        .Field("m_Slider", &SoundSlider::m_Slider, {.sceneSettable = false})
        .Field("m_isInput", &SoundSlider::m_isInput)
        .Field("m_ScroolSpeed", &SoundSlider::m_ScroolSpeed)
        .Field("vol", &SoundSlider::vol);
}

// `vol` reaches the listener even when no slider was found. It has to be set before OnEnable,
// which reads the listener volume back into the slider.
void SoundSlider::Awake() {
    m_Slider = entity().GetComponent<engine::Slider>();
    if (!m_Slider) engine::Log("SoundSlider on '" + entity().Path() + "' needs a Slider on the same entity");
    engine::AudioListener::SetVolume(runtime(), vol);
}

void SoundSlider::OnEnable() {
    if (!m_Slider) return;
    m_Slider->SetValue(engine::AudioListener::volume(runtime()));
    m_Slider->onValueChanged.AddListener([this](const engine::Arg& value) {
        engine::Arg volume;
        // A value that cannot be converted to a float leaves the listener volume as it was.
        if (value.ConvertTo(engine::ArgKind::Float, volume)) engine::AudioListener::SetVolume(runtime(), volume.f);
    });
}

// Without the removal, each disable and enable would add one more volume listener to the same
// slider.
void SoundSlider::OnDisable() {
    if (m_Slider) m_Slider->onValueChanged.RemoveAllListeners();
}

void SoundSlider::Update() {
    if (!m_Slider) return;
    float v = m_Slider->value();
    if (m_isInput) {
        const engine::Input& input = runtime().input();
        // Scaling by the frame time keeps the speed independent of the frame rate: at speed 1, a
        // frame of 0.02 s moves the value by 0.02. With both keys held the two steps cancel out.
        float step = m_ScroolSpeed * runtime().time().deltaTime;
        if (input.GetKey(engine::Key::Left)) v -= step;
        if (input.GetKey(engine::Key::Right)) v += step;
    }
    m_Slider->SetValue(std::clamp(v, 0.0f, 1.0f));
}

}  // namespace game
