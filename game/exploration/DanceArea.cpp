/*
 * Ties a trigger prompt, a four-button sequence and the story's flags into one dance. Update
 * copies the flags and animates from the held direction, while the button operations set the move
 * and advance `next2Push`, `next3Push` and `next4Push` in that order. Complete ends a partnered
 * dance through a fade and a coroutine that sends the closing message. `dancing2` is refreshed
 * from the story by the buttons, not by Update, so the partner's animation in Update relies on the
 * latest press.
 */
#include "game/exploration/DanceArea.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiTweens.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/exploration/StoryLink.hpp"

namespace game {

// Start does not reset these statics, so they outlive a scene: `dancing2` keeps its old value
// until a button press or a completed dance writes it.
bool DanceArea::dancingNow = false;
bool DanceArea::dancing2 = false;
bool DanceArea::talkingNow = false;
bool DanceArea::pauzingNow = false;

namespace {
constexpr float kPageFadeSeconds = 0.5f;
constexpr float kMoveStep = 0.1f;
}  // namespace

void DanceArea::Register(engine::TypeRegistry& registry) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<DanceArea>("DanceArea")
        .Field("flowchart", &DanceArea::flowchart)
        .Field("message", &DanceArea::message)
        .Field("uiH", &DanceArea::uiH)
        .Field("animator", &DanceArea::animator, runTime)
        .Field("dancer", &DanceArea::dancer)
        .Field("dancerNPC", &DanceArea::dancerNPC)
        .Field("visual", &DanceArea::visual)
        .Field("pageWindow", &DanceArea::pageWindow)
        .Field("message2", &DanceArea::message2)
        .Field("firstSelect", &DanceArea::firstSelect)
        .Field("next2Push", &DanceArea::next2Push, runTime)
        .Field("next3Push", &DanceArea::next3Push, runTime)
        .Field("next4Push", &DanceArea::next4Push, runTime)
        .Static("dancingNow", &DanceArea::dancingNow)
        .Field("danceAnim", &DanceArea::danceAnim, runTime)
        .Field("danceAnimNPC", &DanceArea::danceAnimNPC, runTime)
        .Field("movement", &DanceArea::movement, runTime)
        .Static("dancing2", &DanceArea::dancing2)
        .Static("talkingNow", &DanceArea::talkingNow)
        .Static("pauzingNow", &DanceArea::pauzingNow)
        .Field("uiHnow", &DanceArea::uiHnow, runTime)
        .Op("FirstButton", &DanceArea::FirstButton)
        .Op("Nextpush", &DanceArea::Nextpush)
        .Op("Next2push", &DanceArea::Next2push)
        .Op("Next3push", &DanceArea::Next3push)
        .Op("Next4push", &DanceArea::Next4push);
}

void DanceArea::Start() {
    animator = AnimatorOf(uiH);
    danceAnim = AnimatorOf(dancer);
    danceAnimNPC = AnimatorOf(dancerNPC);
    uiHnow = false;
    ClearSteps();
}

void DanceArea::OnTriggerEnter(engine::Collider& other) {
    if (!flowchart || !ContactTagged(other, "Player")) return;
    SetAnimBool(animator, "fade", true);
    uiHnow = true;
}

void DanceArea::OnTriggerExit(engine::Collider& other) {
    if (!flowchart || !ContactTagged(other, "Player")) return;
    SetAnimBool(animator, "fade", false);
    uiHnow = false;
}

void DanceArea::Update() {
    StoryFreeze flags = ReadFreeze(flowchart);
    talkingNow = flags.talkingNow;
    pauzingNow = flags.pauzingNow;
    if (!flags.frozen() && uiHnow && runtime().input().GetButtonDown("Submit")) {
        SetActiveIf(visual, true);
        SetActiveIf(dancer, false);
        // Only the prompt fades; `uiHnow` stays set, so the character can start the dance again
        // without leaving the volume once the story is idle.
        SetAnimBool(animator, "fade", false);
        SendToStory(flowchart, message);
    }
    dancingNow = StoryFlag(flowchart, "DancingNow");
    // `talkingNow` was copied before `message` was sent, so it is still false in the frame of the
    // press, and the dance display starts a frame later at the earliest.
    if (!talkingNow || pauzingNow || !dancingNow) return;
    SetActiveIf(visual, false);
    SetActiveIf(dancer, true);
    movement = RawMovement(runtime());
    bool dancing = IsMoving(movement);
    SetAnimBool(danceAnim, "isDancing", dancing);
    if (dancing2) SetAnimBool(danceAnimNPC, "isDancing", dancing);
}

void DanceArea::FirstButton() {
    runtime().system<engine::UiSystem>().SetSelected(firstSelect.get());
    engine::Log("canPush");
}

// Each button calls this before its sequence check, and Complete depends on that order: it chooses
// between the solo and the partnered ending by the `dancing2` refreshed here.
void DanceArea::SetMove(float x, float y) {
    SetAnimFloat(danceAnim, "X", x);
    SetAnimFloat(danceAnim, "Y", y);
    dancing2 = StoryFlag(flowchart, "Dancing2");
    if (!dancing2) return;
    SetAnimFloat(danceAnimNPC, "X", x);
    SetAnimFloat(danceAnimNPC, "Y", y);
}

void DanceArea::ClearSteps() { next2Push = next3Push = next4Push = false; }

// Sets the first step without touching the later ones. Left, down, left, right, up therefore still
// completes, because the second left finds `next2Push` already set.
void DanceArea::Nextpush() {
    SetMove(-kMoveStep, 0);
    next2Push = true;
    engine::Log("LeftPush");
}

void DanceArea::Next2push() {
    SetMove(0, -kMoveStep);
    // Down counts only as the second step. In left, down, down the second down finds `next3Push`
    // set and clears everything, so the sequence has to begin again from left.
    if (next2Push && !next3Push && !next4Push) {
        next3Push = true;
        engine::Log("next3PushTrue");
    } else {
        ClearSteps();
    }
    engine::Log("DownPush");
}

void DanceArea::Next3push() {
    SetMove(kMoveStep, 0);
    if (next2Push && next3Push && !next4Push) next4Push = true;
    else ClearSteps();
    engine::Log("RightPush");
}

void DanceArea::Next4push() {
    SetMove(0, kMoveStep);
    if (next2Push && next3Push && next4Push) Complete();
    else ClearSteps();
    engine::Log("UpPush");
}

void DanceArea::Complete() {
    // A solo dance sends nothing to the story and leaves its flags alone, so the buttons can start
    // a new sequence at once.
    if (!dancing2) {
        ClearSteps();
        engine::Log("おひとりさまダンス");
        return;
    }
    engine::Log("コンプリート");
    engine::CanvasGroup* group = pageWindow ? pageWindow->GetComponent<engine::CanvasGroup>() : nullptr;
    dancing2 = false;
    // The story's flag has to be cleared along with the copy, because SetMove reads it back on the
    // next press. A second up during the fade then finds no partner and takes the solo branch,
    // instead of starting the ending twice.
    if (flowchart) flowchart->SetBooleanVariable("Dancing2", false);
    if (group == nullptr) {
        // Nothing to fade: the dance still has to end for the story.
        engine::StartRoutine(*this, ExitDance());
        return;
    }
    // The completion callback captures `this`, hence the link between the tween and this
    // component's entity.
    engine::TweenAlpha(*group, 0.0f, kPageFadeSeconds)
        .SetLink(entity())
        .OnComplete([this] { engine::StartRoutine(*this, ExitDance()); });
}

engine::Routine DanceArea::ExitDance() {
    co_await engine::NextFrame{};
    SendToStory(flowchart, message2);
    engine::Log("exitDance");
}

}  // namespace game
