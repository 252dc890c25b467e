// The radio's tap: on with a random clip, or off.
#include "game/activities/RadioOnOff.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/activities/ActivityTweens.hpp"

namespace game {

// Toggles a radio by tap, picking a clip at random each time it goes on. radioOn decides which way
// a tap goes, and it follows the taps, not the state of the audio source.
void RadioOnOff::Register(engine::TypeRegistry& registry) {
    const engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<RadioOnOff>("RadioOnOff")
        .Field("audios", &RadioOnOff::audios)
        .Field("audioSource", &RadioOnOff::audioSource, runTime)
        .Field("i", &RadioOnOff::i, runTime)
        .Field("radioOn", &RadioOnOff::radioOn, runTime)
        .Field("fadePanel", &RadioOnOff::fadePanel)
        .Op("Clicked", &RadioOnOff::Clicked)
        .Op("RadioOff", &RadioOnOff::RadioOff);
}

void RadioOnOff::Start() {
    radioOn = false;
    audioSource = entity().GetComponent<engine::AudioSource>();
}

void RadioOnOff::Clicked() {
    engine::Log("ラジオをクリックしたよ");
    SetActiveIf(fadePanel, true);
    engine::Sequence punch(runtime());
    punch.SetLink(entity());
    // fadePanel is up only for the length of the punch, whichever way the tap goes.
    punch.Append(engine::TweenTapPunch(transform())).OnComplete([this] { SetActiveIf(fadePanel, false); });
    // With no clips there is nothing to draw from, so the tap ends as a mere punch.
    if (audios.empty()) return;
    if (radioOn) {
        RadioOff();
        return;
    }
    // The index is used unchecked, so it must stay below the size: with 3 clips, 0 to 2.
    i = runtime().random().Range(0, static_cast<int>(audios.size()));
    if (audioSource) {
        audioSource->clip = audios[static_cast<std::size_t>(i)];
        audioSource->Play();
    }
    radioOn = true;
    engine::Log("ラジオON");
}

void RadioOnOff::RadioOff() {
    if (audioSource) audioSource->Stop();
    radioOn = false;
    engine::Log("ラジオOFF");
}

}  // namespace game
