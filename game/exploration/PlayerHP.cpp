/*
 * Update drains the gauge and the trigger callbacks refill it. `inSun` joins them: each stay in
 * the sun sets it, leaving clears it, and Update does not drain while it is set. The slider is
 * written before the drain, so it shows the value the previous frame ended with plus any refill
 * since.
 */
#include "game/exploration/PlayerHP.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "game/exploration/AirGauge.hpp"
#include "game/exploration/StoryLink.hpp"

namespace game {

bool PlayerHP::talkingNow = false;
bool PlayerHP::pauzingNow = false;

void PlayerHP::Register(engine::TypeRegistry& registry) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<PlayerHP>("PlayerHP")
        .Static("talkingNow", &PlayerHP::talkingNow)
        .Static("pauzingNow", &PlayerHP::pauzingNow)
        .Field("flowchart", &PlayerHP::flowchart)
        .Field("message", &PlayerHP::message)
        .Field("air", &PlayerHP::air)
        .Field("_slider", &PlayerHP::_slider, runTime)
        .Field("slider", &PlayerHP::slider)
        .Field("addair", &PlayerHP::addair)
        .Field("inSun", &PlayerHP::inSun, runTime);
}

void PlayerHP::Start() {
    _slider = slider ? slider->GetComponent<engine::Slider>() : nullptr;
    inSun = false;
}

void PlayerHP::Update() {
    ShowAir(_slider, air);
    StoryFreeze flags = ReadFreeze(flowchart);
    talkingNow = flags.talkingNow;
    pauzingNow = flags.pauzingNow;
    // The drain counts frames, not seconds: a gauge of 100 lasts about 50,000 idle frames, which
    // pass twice as fast at 120 frames a second as at 60.
    if (!flags.frozen() && !inSun) air -= kDrainPerFrame;
    if (air <= 0) {
        SendToStory(flowchart, message);
        engine::Log("電池切れ");
    }
}

void PlayerHP::OnTriggerStay(engine::Collider& other) { StayInSun(other, air, addair, inSun); }

void PlayerHP::OnTriggerExit(engine::Collider& other) { LeaveSun(other, inSun); }

}  // namespace game
