/*
 * Trigger contacts decide whether the prompt is up, and Update turns a button press into a story
 * message while it is. `uiHnow` links the two: the contact handlers set it and Update reads it.
 * The story flags are read afresh each frame and copied to statics that all instances share, so
 * the last instance to update leaves its values there.
 */
#include "game/exploration/CheckObj.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/exploration/StoryLink.hpp"

namespace game {

bool CheckObj::talkingNow = false;
bool CheckObj::pauzingNow = false;

void CheckObj::Register(engine::TypeRegistry& registry) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<CheckObj>("CheckObj")
        .Field("flowchart", &CheckObj::flowchart)
        .Field("message", &CheckObj::message)
        .Field("uiH", &CheckObj::uiH)
        .Field("animator", &CheckObj::animator, runTime)
        .Static("talkingNow", &CheckObj::talkingNow)
        .Static("pauzingNow", &CheckObj::pauzingNow)
        .Field("uiHnow", &CheckObj::uiHnow, runTime);
}

void CheckObj::Start() {
    animator = AnimatorOf(uiH);
    uiHnow = false;
}

void CheckObj::ShowPrompt(engine::Collider& other, bool shown) {
    if (!flowchart || !ContactTagged(other, "Player")) return;
    SetAnimBool(animator, "fade", shown);
    uiHnow = shown;
}

void CheckObj::OnTriggerEnter(engine::Collider& other) { ShowPrompt(other, true); }

void CheckObj::OnTriggerExit(engine::Collider& other) { ShowPrompt(other, false); }

void CheckObj::Update() {
    // The copies are refreshed whether or not the prompt is up.
    StoryFreeze flags = ReadFreeze(flowchart);
    talkingNow = flags.talkingNow;
    pauzingNow = flags.pauzingNow;
    if (!flags.frozen() && uiHnow && runtime().input().GetButtonDown("Submit")) SendToStory(flowchart, message);
}

}  // namespace game
