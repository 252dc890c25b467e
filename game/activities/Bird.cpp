// The visiting bird's flights and the avatar's visit to it.
#include "game/activities/Bird.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/app/Log.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "game/menus/UIOpenClose.hpp"
#include "game/progression/KaihouLevel.hpp"

namespace game {

namespace {

// Shared by the four walking legs, two out and two back, so the avatar takes 4 s each way.
constexpr float kLegSeconds = 2;
constexpr int kTalkFromStoryLv = 4;

void SetActive(const engine::EntityRef& e, bool active) {
    if (e) e->SetActive(active);
}

// Callers pass the mover's current position as the fallback, so a missing marker gives a move on
// the spot that still takes its full time and still leads to the next step.
engine::Vector3 WhereIs(const engine::EntityRef& marker, engine::Vector3 otherwise) {
    return marker ? marker->transform().position() : otherwise;
}

}  // namespace

void Bird::Register(engine::TypeRegistry& registry) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<Bird>("Bird")
        .Field("kaihouLevel", &Bird::kaihouLevel)
        .Field("uiOpenClose", &Bird::uiOpenClose)
        .Field("fadePanel", &Bird::fadePanel)
        .Field("player", &Bird::player)
        .Field("visual", &Bird::visual)
        .Field("animator", &Bird::animator, runTime)
        .Field("posFirePlayer", &Bird::posFirePlayer)
        .Field("posBirdPlayer", &Bird::posBirdPlayer)
        .Field("posBird2Player", &Bird::posBird2Player)
        .Field("CMcamera", &Bird::CMcamera)
        .Field("posBirdBefore", &Bird::posBirdBefore)
        .Field("posBird", &Bird::posBird)
        .Field("posBirdAfter", &Bird::posBirdAfter)
        .Field("birdvisual", &Bird::birdvisual)
        .Field("birdanimator", &Bird::birdanimator, runTime)
        .Field("boxCol", &Bird::boxCol, runTime)
        .Field("birdIsHere", &Bird::birdIsHere, runTime)
        .Field("birdTalkingNow", &Bird::birdTalkingNow, runTime)
        .Op("ComeBird", &Bird::ComeBird)
        .Op("GoneBird", &Bird::GoneBird)
        .Op("Clicked", &Bird::Clicked)
        .Op("FromBird2", &Bird::FromBird2);
}

void Bird::Start() {
    SetActive(fadePanel, false);
    animator = visual ? visual->GetComponent<engine::Animator>() : nullptr;
    birdanimator = birdvisual ? birdvisual->GetComponent<engine::Animator>() : nullptr;
    boxCol = entity().GetComponent<engine::BoxCollider>();
    birdIsHere = false;
    birdTalkingNow = false;
    SetActive(birdvisual, false);
}

void Bird::SetCollider(bool on) {
    if (boxCol) boxCol->SetEnabled(on);
}

void Bird::SetFlying(bool flying) {
    if (birdanimator) birdanimator->SetBool("isFlying", flying);
}

void Bird::SetWalk(float x, float y, bool walking) {
    if (!animator) return;
    animator->SetFloat("X", x);
    animator->SetFloat("Y", y);
    animator->SetBool("isWalking", walking);
}

// Flies from wherever the bird is now and calls the given member function on landing. A null
// function means that nothing follows, which GoneBird2 uses; Walk has no such case and needs a
// real one.
void Bird::Fly(const engine::EntityRef& marker, float duration, void (Bird::*then)()) {
    engine::Transform& t = transform();
    engine::JumpSettings jump{.end = WhereIs(marker, t.position()), .power = 0.5f, .jumps = 1, .duration = duration};
    engine::Sequence flight(runtime());
    flight.SetLink(entity());
    flight.Append(engine::TweenJump(t, jump));
    if (then != nullptr) flight.OnComplete([this, then] { (this->*then)(); });
}

void Bird::Walk(const engine::EntityRef& marker, void (Bird::*then)()) {
    // Without an avatar the next step runs at once, inside this call, so a tap goes through
    // ToBird, ToBird2 and FinishToBird before Clicked returns.
    if (!player) {
        (this->*then)();
        return;
    }
    engine::Transform& t = player->transform();
    // The tween moves the avatar but is linked to the bird's entity, because the callback runs on
    // the bird.
    engine::TweenPosition(t, WhereIs(marker, t.position()), kLegSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLink(entity())
        .OnComplete([this, then] { (this->*then)(); });
}

void Bird::ComeBird() {
    SetActive(birdvisual, true);
    SetFlying(true);
    SetCollider(false);
    Fly(posBird, 5, &Bird::ComeBird2);
}

void Bird::ComeBird2() {
    SetCollider(true);
    SetFlying(false);
    birdIsHere = true;
}

// birdIsHere stays true during the 8 s flight and drops only in GoneBird2, just as ComeBird sets
// it only on landing.
void Bird::GoneBird() {
    SetFlying(true);
    SetCollider(false);
    Fly(posBirdAfter, 8, &Bird::GoneBird2);
}

void Bird::GoneBird2() {
    // Puts the bird back at its starting point, so that the next ComeBird flies in from there. The
    // collider stays off until that flight lands.
    Fly(posBirdBefore, 0, nullptr);
    birdIsHere = false;
    SetActive(birdvisual, false);
}

void Bird::Clicked() {
    engine::Log("鳥をクリックしたよ");
    engine::TweenTapPunch(transform());
    if (auto* call = entity().GetComponent<engine::AudioSource>()) call->Play();  // it answers every tap
    // Level 3 stops here, after the punch and the call; level 4 goes on. A missing kaihouLevel
    // counts as locked.
    if (!kaihouLevel || kaihouLevel->storyLv < kTalkFromStoryLv) return;
    SetActive(fadePanel, true);
    birdTalkingNow = true;
    ToBird();
}

void Bird::ToBird() {
    // Sets Y alone and leaves X as the last visit left it, where SetWalk would write both. ToBird2
    // then swaps the axes for the second leg.
    if (animator) {
        animator->SetFloat("Y", 1);
        animator->SetBool("isWalking", true);
    }
    Walk(posBird2Player, &Bird::ToBird2);
}

void Bird::ToBird2() {
    SetActive(CMcamera, true);
    if (animator) {
        animator->SetFloat("Y", 0);
        animator->SetFloat("X", 1);
    }
    Walk(posBirdPlayer, &Bird::FinishToBird);
}

void Bird::FinishToBird() {
    if (animator) animator->SetBool("isWalking", false);
    // Kept in a member because the routine may still be waiting after this function has returned.
    opening_ = engine::StartRoutine(*this, OpenTalkPanel());
}

// Waits until no pop-up is moving, then opens the panel through its registered operation name. A
// missing panel ends the routine quietly, while a refused call is logged with its reason.
engine::Routine Bird::OpenTalkPanel() {
    co_await engine::WaitUntil{[] { return !UIOpenClose::UIMovingNow; }};
    if (!uiOpenClose) co_return;
    std::string whyNot;
    if (!runtime().types().Invoke(*uiOpenClose, "PanelFadeIn", engine::Arg::None(), &whyNot))
        engine::Log("Bird: the talk panel did not open: " + whyNot);
}

// Starts the way back with X at -1; Y is still 0 from ToBird2. FromBird sets both axes for the
// last leg.
void Bird::FromBird2() {
    SetActive(CMcamera, false);
    if (animator) {
        animator->SetFloat("X", -1);
        animator->SetBool("isWalking", true);
    }
    Walk(posBird2Player, &Bird::FromBird);
}

void Bird::FromBird() {
    SetWalk(1, -1, true);
    Walk(posFirePlayer, &Bird::FinishFromBird);
}

void Bird::FinishFromBird() {
    SetWalk(1, 0, false);
    birdTalkingNow = false;
    SetActive(fadePanel, false);
}

}  // namespace game
