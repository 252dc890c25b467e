// The dance stage. The character ("Player") stepping into the stage's trigger volume fades the prompt in;
// "Submit" there, while the story is idle, swaps the dancer out and sends `message`, and the story runs
// the dance by holding "TalkingNow" and "DancingNow". Four direction buttons set the dance move; left,
// down, right, up completes the dance when the story has a partner dancing along ("Dancing2").
//
// Every frame, in this order: copy "TalkingNow" and "PauzingNow"; the start of the dance (above); copy
// "DancingNow"; while the story talks, is not paused and dances: show `dancer` instead of `visual`, and
// "isDancing" follows whether a direction is held (the partner's too once a button press has found
// "Dancing2" set).
//
// Buttons: each sets "X"/"Y" on the dancer, refreshes `dancing2` from the story and then, if set, on the
// partner; then advances or resets the sequence and logs its direction. A stray left never breaks the
// sequence; a down, right or up out of turn clears it. Up on a full sequence with a partner logs
// "コンプリート", fades `pageWindow` out over 0.5 s and clears "Dancing2" (the steps stay set); one
// frame after the fade ends `message2` goes to the story and "exitDance" is logged. Without a partner
// the same up logs "おひとりさまダンス" and clears the steps. A page without a canvas group has nothing to
// fade, so the end then follows one frame after the completing press.
#pragma once

#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/story/Flowchart.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class DanceArea : public engine::Component {
public:
    engine::Ref<engine::Flowchart> flowchart;
    std::string message;
    engine::EntityRef uiH;
    engine::Ref<engine::Animator> animator;
    engine::EntityRef dancer;
    engine::EntityRef dancerNPC;
    engine::EntityRef visual;
    std::string message2;
    bool next2Push = false;
    bool next3Push = false;
    bool next4Push = false;
    static bool dancingNow;
    engine::Ref<engine::Animator> danceAnim;
    engine::Ref<engine::Animator> danceAnimNPC;
    engine::Vector3 movement;
    static bool dancing2;
    static bool talkingNow;
    static bool pauzingNow;
    bool uiHnow = false;

    static void Register(engine::TypeRegistry& registry);

    void FirstButton();
    void Nextpush();
    void Next2push();
    void Next3push();
    void Next4push();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The dance move of one button on the dancer, and on the partner when the story has one.
    void SetMove(float x, float y);
    void ClearSteps();
    void Complete();
    engine::Routine ExitDance();

    engine::EntityRef pageWindow;
    engine::EntityRef firstSelect;
};

}  // namespace game
