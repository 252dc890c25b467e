// The pot's meal: a fish into the pot, the avatar eats, stamina refills.
#include "game/activities/Nabe.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "game/activities/ActivityTweens.hpp"
#include "game/activities/CallByName.hpp"

namespace game {

// Plays a meal as a chain of timed steps: Clicked, Walking, Eating, Back and Finish, each started
// by the completion of the one before. fadePanel goes up when a tap is accepted and comes down in
// Finish. The fish are spent at the start, while stamina is restored later by a per-frame routine
// that runs beside the chain and does not hold it up.
void Nabe::Register(engine::TypeRegistry& registry) {
    registry.Add<Nabe>("Nabe")
        .Field("fadePanel", &Nabe::fadePanel)
        .Field("counter", &Nabe::counter)
        .Field("needFish", &Nabe::needFish)
        .Field("faceChange", &Nabe::faceChange)
        .Field("FishObj", &Nabe::FishObj)
        .Field("posFishObj", &Nabe::posFishObj)
        .Field("posToNabeFishObj", &Nabe::posToNabeFishObj)
        .Field("posNabe", &Nabe::posNabe)
        .Field("player", &Nabe::player)
        .Field("visual", &Nabe::visual)
        .Field("animator", &Nabe::animator, {.sceneSettable = false})
        .Field("posFirePlayer", &Nabe::posFirePlayer)
        .Field("posNabePlayer", &Nabe::posNabePlayer)
        .Op("Clicked", &Nabe::Clicked);
}

void Nabe::Start() {
    SetActiveIf(FishObj, false);
    animator = AnimatorOf(visual);
}

void Nabe::Clicked() {
    engine::Log("鍋をクリックしたよ");
    engine::TweenTapPunch(transform());
    // Having exactly needFish is enough, but stamina at or above the cap turns the tap down, so no
    // fish are spent on a full bar.
    if (!counter || counter->scoreFish < needFish || !(counter->hp < counter->maxHp)) return;
    SetActiveIf(fadePanel, true);
    counter->UseFish(needFish);
    SetActiveIf(FishObj, true);
    CallByName(faceChange.get(), "FaceSmiling");
    engine::Sequence intoPot(runtime());
    intoPot.SetLink(entity());
    // The steps add up to 4.5 s: a 0.5 s pause, a 1 s jump, 1 s of shrinking and moving together,
    // then a 2 s wait.
    intoPot.AppendInterval(0.5f).Append(JumpToMarker(FishObj, posToNabeFishObj, 0.2f, 1));
    if (FishObj) intoPot.Append(engine::TweenScale(FishObj->transform(), 0.0f, 1));
    intoPot.Join(MoveToMarker(FishObj, posNabe, 1)).AppendInterval(2).OnComplete([this] { Walking(); });
}

void Nabe::Walking() {
    CallByName(faceChange.get(), "FaceSmilingOff");
    SetAnimFloat(animator, "X", 1);
    SetAnimBool(animator, "isWalking", true);
    engine::Sequence walk(runtime());
    walk.SetLink(entity());
    walk.Append(MoveToMarker(player, posNabePlayer, 2)).OnComplete([this] { Eating(); });
}

void Nabe::Eating() {
    engine::Sequence putBack(runtime());
    putBack.SetLink(entity());
    // Clicked shrank the fish to nothing, so its scale and place are restored in zero time before
    // it is hidden, ready for the next meal.
    if (FishObj) putBack.Append(engine::TweenScale(FishObj->transform(), 0.1f, 0));
    putBack.Join(MoveToMarker(FishObj, posFishObj, 0)).OnComplete([this] { SetActiveIf(FishObj, false); });
    SetAnimBool(animator, "isWalking", false);
    CallByName(faceChange.get(), "FaceEating");
    engine::StartRoutine(*this, Refill());
    engine::Sequence meal(runtime());
    meal.SetLink(entity());
    // This 3 s timer is independent of Refill. At 60 frames per second it covers about 180 points;
    // a larger shortfall is still filling during the walk back.
    meal.AppendInterval(3).OnComplete([this] { Back(); });
    engine::Log("体力全回復！");
}

void Nabe::Back() {
    SetAnimFloat(animator, "X", -1);
    SetAnimBool(animator, "isWalking", true);
    engine::Sequence walk(runtime());
    walk.SetLink(entity());
    walk.Append(MoveToMarker(player, posFirePlayer, 2)).OnComplete([this] { Finish(); });
}

void Nabe::Finish() {
    SetAnimFloat(animator, "X", 1);
    SetAnimBool(animator, "isWalking", false);
    SetActiveIf(fadePanel, false);
}

// Tests the cap before each point, so 97 of 100 takes three steps. The speed follows the frame
// rate: 60 points take about 1 s at 60 frames per second and 2 s at 30.
engine::Routine Nabe::Refill() {
    while (counter && counter->hp < counter->maxHp) {
        counter->hp += 1;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
