// The visiting bird. The day cycle makes it fly in (ComeBird) and, on a later day, away (GoneBird); while
// it flies its collider is off, so it cannot be tapped. From story level 4 on, a tap on the perched bird
// walks the avatar over in two legs, blends the view to the talk camera and opens the talk panel; the
// panel's close control calls FromBird2, which walks the avatar back the same way.
//
// What runs when:
// - Start: touch blocker down; animators and the collider fetched; away, not talking; visual hidden.
// - ComeBird: visual shown, "isFlying", collider off; a 5 s jump flight (power 0.5, one jump) to posBird,
//   then ComeBird2: collider on, not flying, birdIsHere.
// - GoneBird: "isFlying", collider off; an 8 s flight to posBirdAfter, then GoneBird2: back at
//   posBirdBefore at once, away, visual hidden.
// - Clicked: log, tap punch, the bird's audio source plays if it has one (its call: a tap is answered
//   before the talk is unlocked too); from storyLv 4 on the blocker goes up, birdTalkingNow is set, and the walk
//   starts: ToBird (2 s to posBird2Player), ToBird2 (talk camera on, 2 s to posBirdPlayer), FinishToBird.
//   Each leg is a linear move of the avatar's world position to where the marker stands when it starts.
// - FinishToBird opens the talk panel. A pop-up that is still moving would make the panel ignore the
//   request, so the bird waits for the pop-ups' shared busy flag to drop and opens it then.
// - FromBird2 (camera off, 2 s to posBird2Player), FromBird (2 s to posFirePlayer), FinishFromBird: not
//   talking, blocker down. birdTalkingNow spans the tap to here, which keeps the bird from leaving.
#pragma once

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/interaction/Clickable.hpp"

namespace engine {
class Animator;
class BoxCollider;
class TypeRegistry;
}  // namespace engine

namespace game {

class KaihouLevel;
class UIOpenClose;

class Bird : public engine::Component, public Clickable {
public:
    engine::Ref<KaihouLevel> kaihouLevel;
    engine::Ref<UIOpenClose> uiOpenClose;
    engine::EntityRef fadePanel;
    engine::EntityRef player;
    engine::EntityRef visual;
    engine::Ref<engine::Animator> animator;
    engine::EntityRef posFirePlayer;
    engine::EntityRef posBirdPlayer;
    engine::EntityRef posBird2Player;
    engine::EntityRef CMcamera;
    engine::EntityRef posBirdBefore;
    engine::EntityRef posBird;
    engine::EntityRef posBirdAfter;
    engine::EntityRef birdvisual;
    engine::Ref<engine::Animator> birdanimator;
    engine::Ref<engine::BoxCollider> boxCol;
    bool birdIsHere = false;
    bool birdTalkingNow = false;

    static void Register(engine::TypeRegistry& registry);

    void ComeBird();
    void GoneBird();
    void Clicked() override;
    void FromBird2();

    void Start() override;

private:
    void ComeBird2();
    void GoneBird2();
    void ToBird();
    void ToBird2();
    void FinishToBird();
    void FromBird();
    void FinishFromBird();

    void Fly(const engine::EntityRef& marker, float duration, void (Bird::*then)());
    void Walk(const engine::EntityRef& marker, void (Bird::*then)());
    void SetCollider(bool on);
    void SetFlying(bool flying);
    void SetWalk(float x, float y, bool walking);
    engine::Routine OpenTalkPanel();

    engine::RoutineObject opening_;
};

}  // namespace game
