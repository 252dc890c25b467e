// The fishing trip's sequence and its fish spawner.
#include "game/activities/Fishing.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "game/activities/ActivityTweens.hpp"
#include "game/activities/CallByName.hpp"
#include "game/activities/FishingHari.hpp"
#include "game/activities/IMove.hpp"

namespace game {

// Runs a fishing trip as a chain of tweens, where each phase's completion callback starts the next
// phase. Walking, casting, catching and returning are separate methods joined that way, while a
// routine drops fish into the spawn area on its own random timer. The trip and the hook share two
// flags, stopFishing here and canFishing on fishingHari, and Update derives the catch control from
// them every frame. Entity tags carry each fish's state between the hook and CatchingFish. Reels
// and recasts are remembered so that a stop can cancel them before it starts the way back.
void Fishing::Register(engine::TypeRegistry& registry) {
    const engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<Fishing>("Fishing")
        .Field("uiMove", &Fishing::uiMove)
        .Field("fadePanel", &Fishing::fadePanel)
        .Field("openbutton", &Fishing::openbutton)
        .Field("opButton", &Fishing::opButton, runTime)
        .Field("stopPanel", &Fishing::stopPanel)
        .Field("stopButton", &Fishing::stopButton)
        .Field("stopFishing", &Fishing::stopFishing, runTime)
        .Field("getFishbutton", &Fishing::getFishbutton)
        .Field("FishCountPanel", &Fishing::FishCountPanel)
        .Field("counter", &Fishing::counter)
        .Field("needHp", &Fishing::needHp)
        .Field("posFirewatch", &Fishing::posFirewatch)
        .Field("posFishing", &Fishing::posFishing)
        .Field("CMcamera", &Fishing::CMcamera)
        .Field("player", &Fishing::player)
        .Field("visual", &Fishing::visual)
        .Field("animator", &Fishing::animator, runTime)
        .Field("playerUI", &Fishing::playerUI)
        .Field("UIanimator", &Fishing::UIanimator, runTime)
        .Field("turizao", &Fishing::turizao)
        .Field("Saoanimator", &Fishing::Saoanimator, runTime)
        .Field("uki", &Fishing::uki)
        .Field("ukiPos", &Fishing::ukiPos)
        .Field("ukiThrowPos", &Fishing::ukiThrowPos)
        .Field("fishingHari", &Fishing::fishingHari)
        .Field("spriteRenderer", &Fishing::spriteRenderer, runTime)
        .Field("spuki", &Fishing::spuki)
        .Field("spfish", &Fishing::spfish)
        .Field("spmu", &Fishing::spmu)
        .Field("audio1", &Fishing::audio1)
        .Field("audio2", &Fishing::audio2)
        .Field("audioSource", &Fishing::audioSource, runTime)
        .Field("pitchRange", &Fishing::pitchRange)
        .Property("spawnRoutine", [](const Fishing& f) { return f.spawnRoutine.IsRunning(); })
        .Field("fishTemplate", &Fishing::fishTemplate)
        .Field("target", &Fishing::target)
        .Field("minValue", &Fishing::minValue)
        .Field("maxValue", &Fishing::maxValue)
        .Field("spawnObj", &Fishing::spawnObj)
        .Op("MoveToFish", &Fishing::MoveToFish)
        .Op("CatchingFish", &Fishing::CatchingFish)
        .Op("ReturnToFire", &Fishing::ReturnToFire);
}

// Looks up the components that the scene cannot set, then hides the rod and float. The spawning
// routine is only created here; its first run waits for FinishMoveToFish2.
void Fishing::Start() {
    SetActiveIf(fadePanel, false);
    SetActiveIf(stopPanel, false);
    SetActiveIf(getFishbutton, false);
    animator = AnimatorOf(visual);
    UIanimator = AnimatorOf(playerUI);
    Saoanimator = AnimatorOf(turizao);
    opButton = openbutton ? openbutton->GetComponent<engine::Image>() : nullptr;
    spriteRenderer = uki ? uki->GetComponent<engine::SpriteRenderer>() : nullptr;
    audioSource = turizao ? turizao->GetComponent<engine::AudioSource>() : nullptr;
    SetActiveIf(turizao, false);
    SetActiveIf(uki, false);
    ShowOnFloat(spuki);
    spawnRoutine = engine::RoutineObject(*this, SpawnFish());
}

void Fishing::Update() {
    // A fish may still be on the hook when the trip is stopped, with canFishing left true until
    // FinishReturnToFire. Testing stopFishing as well hides the control at once.
    bool catchable = fishingHari && fishingHari->canFishing && !stopFishing;
    SetActiveIf(getFishbutton, catchable);
    if (catchable) {
        SetAnimBool(UIanimator, "fade", true);
    } else {
        // This is where the "moya" that CatchingFish raises for lack of stamina is cleared, so it
        // stays up as long as a fish can be caught.
        SetAnimBool(UIanimator, "moya", false);
        SetAnimBool(UIanimator, "fade", false);
    }
}

void Fishing::MoveToFish() {
    // Takes both panels down to alpha 0, the level from which FinishMoveToFish2 fades them up to
    // 0.4.
    FadeCanvasGroup(stopPanel, 0, 0.3f);
    FadeCanvasGroup(FishCountPanel, 0, 0.3f);
    SetActiveIf(fadePanel, true);
    CallByName(uiMove.get(), "MenuMoveDown");
    SetAnimFloat(animator, "X", -1);
    SetAnimBool(animator, "isWalking", true);
    engine::Sequence walk(runtime());
    walk.SetLink(entity());
    // The 0.3 s fade runs beside the 5 s walk, so the callback comes with the end of the walk.
    walk.Append(MoveToMarker(player, posFishing, 5).SetEase(engine::Ease::Linear))
        .Join(FadeImage(opButton, 0, 0.3f))
        .OnComplete([this] { FinishMoveToFish2(); });
}

// Nests two sequences in a third so that they run one after the other. Counted from arrival,
// settle ends at 2 s and casts; panels then waits until 4 s, and its two 1 s fades end at 5 s and
// 6 s.
void Fishing::FinishMoveToFish2() {
    SetActiveIf(CMcamera, true);
    SetAnimBool(animator, "isWalking", false);
    SetActiveIf(stopPanel, true);
    engine::Sequence settle(runtime());
    settle.SetLink(entity());
    settle.AppendInterval(2).OnComplete([this] { FinishMoveToFish(); });
    spawnRoutine.Start();
    engine::Sequence panels(runtime());
    panels.SetLink(entity());
    panels.AppendInterval(2)
        .Append(FadeCanvasGroup(FishCountPanel, 0.4f, 1))
        .Append(FadeCanvasGroup(stopPanel, 0.4f, 1))
        .OnComplete([this] {
            // Enabled last, after the cast has begun and both panels have faded in. ReturnToFire
            // disables it again.
            if (stopButton) stopButton->SetInteractable(true);
        });
    engine::Sequence arrival(runtime());
    arrival.SetLink(entity());
    arrival.Append(settle).Append(panels).Play();
}

// Serves both the first cast and every recast after a catch. Since it clears stopFishing and shows
// the rod and float, it must not run once a stop has begun.
void Fishing::FinishMoveToFish() {
    stopFishing = false;
    SetActiveIf(turizao, true);
    PlayAnimState(Saoanimator, "turiThrow");
    SetActiveIf(uki, true);
    ShowOnFloat(spuki);
    engine::Sequence cast(runtime());
    cast.SetLink(entity());
    cast.Append(FloatJump(ukiPos)).OnComplete([this] { Sound1(); });
}

void Fishing::Sound1() { PlayWithRandomPitch(audio1); }

void Fishing::CatchingFish() {
    if (!counter) return;
    // The comparison is strict, so a catch cannot bring stamina to zero: with needHp 5, an hp of 5
    // is refused and 6 leaves 1.
    if (!(counter->hp > needHp)) {
        SetAnimBool(UIanimator, "moya", true);
        counter->NoHp();
        return;
    }
    // Stamina is paid and the catch counted once per call, outside the loop over the tagged fish.
    counter->hp -= needHp;
    counter->CountFish();
    PlayAnimState(Saoanimator, "turiCatch");
    for (engine::Entity* fish : entity().scene().FindAllWithTag("catchFish")) {
        // The tag changes before the fish is destroyed, so a trigger exit handled after this
        // counts it as taken, not as escaped.
        fish->SetTag("getFish");
        // Cleared directly, without waiting for the hook's exit event, so the next Update hides
        // the catch control.
        if (fishingHari) fishingHari->canFishing = false;
        PlayAnimState(Saoanimator, "turiCatch");
        ShowOnFloat(spfish);
        fish->scene().Destroy(*fish);
        PlayWithRandomPitch(audio2);
        engine::Sequence reel(runtime());
        reel.SetLink(entity());
        reel.Append(FloatJump(ukiThrowPos)).OnComplete([this] { DeleteFish(); });
        KeepUnderWay(reel);
    }
}

// Runs when the reel-in lands. The 1 s pause is registered as well, because a stop during it has
// to cancel the recast.
void Fishing::DeleteFish() {
    ShowOnFloat(spmu);
    engine::Sequence recast(runtime());
    recast.SetLink(entity());
    recast.AppendInterval(1).OnComplete([this] { FinishMoveToFish(); });
    KeepUnderWay(recast);
}

void Fishing::KeepUnderWay(const engine::Tween& tween) {
    // Dropping finished tweens on each insertion keeps the list from growing over a long trip.
    std::erase_if(catchesUnderWay, [](const engine::Tween& t) { return !t.IsActive(); });
    catchesUnderWay.push_back(tween);
}

void Fishing::ReturnToFire() {
    spawnRoutine.Stop();
    SetActiveIf(fadePanel, true);
    // Set before the reel-up so that fish still swimming in are ignored by the hook from now on.
    stopFishing = true;
    if (stopButton) stopButton->SetInteractable(false);
    // A surviving recast would call FinishMoveToFish, which clears stopFishing and brings the rod
    // back during the walk home.
    for (engine::Tween& pending : catchesUnderWay) pending.Kill();
    catchesUnderWay.clear();
    engine::Sequence panels(runtime());
    panels.SetLink(entity());
    // The panel is deactivated in the callback, not at once, so that its fade can be seen.
    panels.Append(FadeCanvasGroup(FishCountPanel, 0, 0.3f))
        .Join(FadeCanvasGroup(stopPanel, 0, 0.3f))
        .OnComplete([this] { SetActiveIf(stopPanel, false); });
    PlayAnimState(Saoanimator, "turiCatch");
    engine::Sequence reelUp(runtime());
    reelUp.SetLink(entity());
    reelUp.Append(FloatJump(ukiThrowPos)).OnComplete([this] { ReturnToFire2(); });
}

void Fishing::ReturnToFire2() {
    SetActiveIf(CMcamera, false);
    SetActiveIf(turizao, false);
    // A stop in the middle of a catch leaves spfish or spmu on the float, so the normal sprite is
    // put back before hiding it.
    ShowOnFloat(spuki);
    SetActiveIf(uki, false);
    SetAnimFloat(animator, "X", 1);
    SetAnimBool(animator, "isWalking", true);
    engine::Sequence walk(runtime());
    walk.SetLink(entity());
    walk.Append(MoveToMarker(player, posFirewatch, 5).SetEase(engine::Ease::Linear))
        .OnComplete([this] { FinishReturnToFire(); });
}

void Fishing::FinishReturnToFire() {
    // Drops a flag left by a fish that was on the hook at the stop. Otherwise the catch control
    // would appear as soon as the next cast clears stopFishing.
    if (fishingHari) fishingHari->canFishing = false;
    SetActiveIf(turizao, false);
    SetAnimBool(animator, "isWalking", false);
    SetActiveIf(fadePanel, false);
    FadeImage(opButton, 0.4f, 0.3f);
}

// Draws a new wait for every fish. The loop has no exit of its own; ReturnToFire pauses it through
// spawnRoutine.
engine::Routine Fishing::SpawnFish() {
    while (true) {
        co_await engine::WaitSeconds{runtime().random().Range(minValue, maxValue)};
        SpawnOneFish();
    }
}

void Fishing::SpawnOneFish() {
    if (!fishTemplate || !spawnObj) return;
    auto* area = spawnObj->GetComponent<engine::SpriteRenderer>();
    // Without a sprite renderer the area has zero size, and fish appear exactly at spawnObj's
    // position.
    engine::Vector3 size = area ? area->bounds().size : engine::Vector3{};
    engine::Vector3 origin = spawnObj->transform().position();
    engine::Entity* fish = entity().scene().Spawn(fishTemplate);
    if (fish == nullptr) return;
    // The destination must be set before the fish's Start, which reads its position.
    if (auto* mover = fish->GetComponent<IMove>(); mover && target) mover->SetTarget(*target);
    engine::Random& random = runtime().random();
    // Offsets are measured from the centre: a width of 4 gives dx from -2 to 2. Depth stays that
    // of spawnObj.
    float dx = random.Range(-size.x / 2, size.x / 2);
    float dy = random.Range(-size.y / 2, size.y / 2);
    fish->transform().SetPosition(origin + engine::Vector3{dx, dy, 0});
    // One draw scales all three axes, so fish differ in size but keep their proportions.
    fish->transform().SetLocalScale(engine::Vector3::One() * random.Range(0.06f, 0.12f));
}

void Fishing::ShowOnFloat(const std::shared_ptr<engine::Sprite>& sprite) {
    if (spriteRenderer) spriteRenderer->SetSprite(sprite);
}

void Fishing::PlayWithRandomPitch(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!audioSource) return;
    // With the default pitchRange of 0.1 the pitch falls between 0.9 and 1.1, which varies
    // repeated sounds.
    audioSource->pitch = 1 + runtime().random().Range(-pitchRange, pitchRange);
    audioSource->PlayOneShot(clip);
}

// The cast, the catch and the final reel-up share this jump, so a change of its length shifts all
// three.
engine::Tween Fishing::FloatJump(const engine::EntityRef& marker) { return JumpToMarker(uki, marker, 0.5f, 1); }

}  // namespace game
