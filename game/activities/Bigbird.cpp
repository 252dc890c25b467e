// The big bird's feeding: walk over, throw a nut, walk back, shrink away.
#include "game/activities/Bigbird.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "game/activities/ActivityTweens.hpp"

namespace game {

void Bigbird::Register(engine::TypeRegistry& registry) {
    // For the two animators, which Start looks up itself: a value from the scene would be
    // overwritten there.
    const engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<Bigbird>("Bigbird")
        .Field("fadePanel", &Bigbird::fadePanel)
        .Field("counter", &Bigbird::counter)
        .Field("needKinomi", &Bigbird::needKinomi)
        .Field("KinomiObj", &Bigbird::KinomiObj)
        .Field("posKinomiObj", &Bigbird::posKinomiObj)
        .Field("posForBird", &Bigbird::posForBird)
        .Field("player", &Bigbird::player)
        .Field("visual", &Bigbird::visual)
        .Field("animator", &Bigbird::animator, runTime)
        .Field("birdanimator", &Bigbird::birdanimator, runTime)
        .Field("posFirePlayer", &Bigbird::posFirePlayer)
        .Field("posBirdPlayer", &Bigbird::posBirdPlayer)
        .Op("Clicked", &Bigbird::Clicked);
}

void Bigbird::Start() {
    SetActiveIf(fadePanel, false);
    animator = AnimatorOf(visual);
    birdanimator = entity().GetComponent<engine::Animator>();
    engine::TweenScale(transform(), 0.1f, 0);
}

void Bigbird::Clicked() {
    engine::Log("デカイトリをクリックしたよ");
    engine::TweenTapPunch(transform());
    // The count is only compared here and spent later, in Feeding. With needKinomi at 3, two nuts
    // end the tap after the punch and three start the walk; a missing counter ends it too.
    if (!counter || counter->scoreKinomi < needKinomi) return;
    // Clicked keeps no flag for a running show. This panel, up until the shrink in FinishFromBird
    // ends, is what holds off a second tap.
    SetActiveIf(fadePanel, true);
    SetAnimFloat(animator, "Y", 1);
    SetAnimBool(animator, "isWalking", true);
    engine::Sequence walk(runtime());
    walk.SetLink(entity());
    walk.Append(MoveToMarker(player, posBirdPlayer, 4).SetEase(engine::Ease::Linear))
        .OnComplete([this] { Feeding(); });
}

// The meal lasts 0.5 + 1 + 1 + 2 = 4.5 s before Back. Without KinomiObj the jump is empty and the
// shrink is left out, so it lasts 2.5 s.
void Bigbird::Feeding() {
    SetAnimBool(animator, "isWalking", false);
    SetActiveIf(KinomiObj, true);
    PlayAnimState(birdanimator, "bigbird_eat");
    engine::Sequence meal(runtime());
    meal.SetLink(entity());
    meal.AppendInterval(0.5f).Append(JumpToMarker(KinomiObj, posForBird, 0.2f, 1));
    if (KinomiObj) meal.Append(engine::TweenScale(KinomiObj->transform(), 0.0f, 1));
    meal.AppendInterval(2).OnComplete([this] { Back(); });
    // Runs as soon as the meal is set up, not when it ends.
    if (counter) counter->UseKinomi(needKinomi);
}

void Bigbird::Back() {
    SetAnimFloat(animator, "Y", -1);
    SetAnimBool(animator, "isWalking", true);
    engine::Sequence walk(runtime());
    walk.SetLink(entity());
    walk.Append(MoveToMarker(player, posFirePlayer, 4).SetEase(engine::Ease::Linear))
        .OnComplete([this] { FinishFromBird(); });
}

// Resets the nut for the next visit, then shrinks the bird. Both parts are nested in one outer
// sequence, which fixes their order and deactivates the entity only after the two are done.
void Bigbird::FinishFromBird() {
    SetAnimFloat(animator, "Y", 0);
    SetAnimFloat(animator, "X", 1);
    SetAnimBool(animator, "isWalking", false);
    engine::Sequence putBack(runtime());
    putBack.SetLink(entity());
    // Undoes the shrink to 0 from Feeding; otherwise the nut would be invisible at the next throw.
    if (KinomiObj) putBack.Append(engine::TweenScale(KinomiObj->transform(), 0.1f, 0));
    putBack.Join(MoveToMarker(KinomiObj, posKinomiObj, 0)).OnComplete([this] { SetActiveIf(KinomiObj, false); });
    engine::Sequence shrink(runtime());
    shrink.SetLink(entity());
    shrink.Append(engine::TweenScale(transform(), 0.0f, 1)).OnComplete([this] { SetActiveIf(fadePanel, false); });
    engine::Sequence leave(runtime());
    leave.SetLink(entity());
    leave.Append(putBack).Append(shrink).OnComplete([this] { entity().SetActive(false); });
}

}  // namespace game
