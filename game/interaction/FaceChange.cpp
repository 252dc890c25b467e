// The avatar's idle, sit and sleep behaviour and its expression operations.
#include "game/interaction/FaceChange.hpp"

#include <string>

#include "engine/app/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/time/Time.hpp"

namespace game {

// Drives the avatar's animator from two sides: Update turns time without input into the sitting
// and sleeping bools, while the operations registered here by name set an expression bool or start
// a clip directly. Both sides go through SetBool and Play, which do nothing without an animator,
// so Start has to find one before anything shows. EatMaro and Drink reach Update only through
// eatingNow, which makes the next idle frame without a press sit down before idleTime is over. The
// touch blocker is separate from all this and works without an animator.
void FaceChange::Register(engine::TypeRegistry& registry) {
    registry.Add<FaceChange>("FaceChange")
        .Field("visual", &FaceChange::visual)
        .Field("animator", &FaceChange::animator, {.sceneSettable = false})
        .Field("idleTime", &FaceChange::idleTime)
        .Field("sleepTime", &FaceChange::sleepTime)
        .Field("time", &FaceChange::time, {.sceneSettable = false})
        .Field("sittingNow", &FaceChange::sittingNow, {.sceneSettable = false})
        .Field("eatingNow", &FaceChange::eatingNow, {.sceneSettable = false})
        .Field("makuraObj", &FaceChange::makuraObj)
        .Field("fadePanel", &FaceChange::fadePanel)
        .Op("FaceThinking", &FaceChange::FaceThinking)
        .Op("FaceSmiling", &FaceChange::FaceSmiling)
        .Op("FaceSmilingOff", &FaceChange::FaceSmilingOff)
        .Op("FaceEating", &FaceChange::FaceEating)
        .Op("EatMaro", &FaceChange::EatMaro)
        .Op("Drink", &FaceChange::Drink)
        .Op("NoTouch", &FaceChange::NoTouch)
        .Op("CanTouch", &FaceChange::CanTouch);
}

void FaceChange::Start() {
    animator = visual ? visual->GetComponent<engine::Animator>() : nullptr;
    if (!animator) engine::Log("FaceChange on '" + entity().Path() + "': visual has no Animator; the avatar stays as it is");
    sittingNow = false;
    eatingNow = false;
    // Done even when no animator was found, so a blocker left active in the scene does not swallow
    // taps from the start.
    if (fadePanel) fadePanel->SetActive(false);
}

void FaceChange::Update() {
    if (!animator) return;
    const std::string& state = animator->GetCurrentStateName();
    bool idle = state == "idleTree" || state == "sitTree" || state == "down";
    if (idle && !runtime().input().PointerWentDown()) {
        time += runtime().time().deltaTimeExact;
        // The slack keeps summed steps of 1/30 s from deciding a strict comparison by rounding.
        if (time > idleTime + engine::Time::kEpsilon || eatingNow) {
            SetBool("isSitting", true);
            sittingNow = true;
            // Used up here, so one meal causes one early sit. The clock is not moved forward, so
            // sleep still needs the full sleepTime.
            eatingNow = false;
            // Sitting does not restart the clock, so both limits count from the same zero: with
            // the defaults 10 and 20 and unbroken idling, the avatar sits just after 10 s and
            // sleeps just after 20 s, not 30.
            if (time > sleepTime + engine::Time::kEpsilon && makuraObj && makuraObj->activeSelf())
                SetBool("isSleeping", true);
        }
        return;
    }
    time = 0;
    // sittingNow stays true after the bools are cleared: it records that the avatar has sat since
    // Start, not that it sits now.
    if (sittingNow) {
        SetBool("isSitting", false);
        SetBool("isSleeping", false);
    }
}

void FaceChange::SetBool(const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void FaceChange::Play(const char* state) {
    if (animator) animator->Play(state);
}

void FaceChange::FaceThinking() { SetBool("isThinking", true); }
void FaceChange::FaceSmiling() { SetBool("isSmiling", true); }
void FaceChange::FaceSmilingOff() { SetBool("isSmiling", false); }
// Unlike EatMaro and Drink, this leaves eatingNow alone, so the meal brings no early sit.
void FaceChange::FaceEating() { Play("eat"); }

void FaceChange::EatMaro() {
    Play("eat_maro");
    // Left for Update to use up. "eat_maro" is not one of its idle states, so the sit waits while
    // that state is current.
    eatingNow = true;
    engine::Log("EatMaro");
}

void FaceChange::Drink() {
    Play("drink");
    eatingNow = true;
}

void FaceChange::NoTouch() {
    if (fadePanel) fadePanel->SetActive(true);
}

void FaceChange::CanTouch() {
    if (fadePanel) fadePanel->SetActive(false);
    engine::Log("CanTouch");
}

}  // namespace game
