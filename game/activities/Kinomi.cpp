// A nut plant's stages, growth rule and harvest.
#include "game/activities/Kinomi.hpp"

#include "engine/app/Log.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "game/core/Counter.hpp"
#include "game/sky/MatColorController.hpp"
#include "game/sky/SpriteFade.hpp"

namespace game {

// Moves a plant through its growth stages with timed callbacks, each stage scheduling the next.
// growLv holds the stage, while growingNow and canGetKinomi together keep Update from starting a
// second cycle. growingNow stays set from the bud until the rest after a harvest is over, so
// losing kinomiFlag midway does not interrupt growth. A harvest pays from the shared counter first
// and resets the plant once its animation ends.
void Kinomi::Register(engine::TypeRegistry& registry) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<Kinomi>("Kinomi")
        .Field("matColorController", &Kinomi::matColorController)
        .Field("growingNow", &Kinomi::growingNow, runTime)
        .Field("canGetKinomi", &Kinomi::canGetKinomi, runTime)
        .Field("counter", &Kinomi::counter)
        .Field("needHp", &Kinomi::needHp)
        .Field("growLv", &Kinomi::growLv)
        .Field("spriteRenderer", &Kinomi::spriteRenderer, runTime)
        .Field("mu", &Kinomi::mu)
        .Field("tubomi", &Kinomi::tubomi)
        .Field("flower", &Kinomi::flower)
        .Field("mi", &Kinomi::mi)
        .Op("Clicked", &Kinomi::Clicked)
        .Op("growtoTubomi", &Kinomi::growtoTubomi)
        .Op("growtoFlower", &Kinomi::growtoFlower)
        .Op("growtoKinomi", &Kinomi::growtoKinomi)
        .Op("GetKinomi", &Kinomi::GetKinomi);
}

void Kinomi::Start() {
    spriteRenderer = entity().GetComponent<engine::SpriteRenderer>();
    switch (growLv) {
        case 1: growtoTubomi(); break;
        case 2: growtoFlower(); break;
        case 3: growtoKinomi(); break;
        default: return;
    }
    // growtoFlower and growtoKinomi do not set this themselves. Without it, a plant loaded at
    // stage 2 could be sent back to a bud by Update.
    growingNow = true;
}

void Kinomi::Update() {
    bool flag = matColorController && matColorController->kinomiFlag;
    if (flag && !growingNow && !canGetKinomi) growtoTubomi();
}

void Kinomi::ShowStage(const std::shared_ptr<engine::Sprite>& sprite, int level) {
    if (spriteRenderer) spriteRenderer->SetSprite(sprite);
    growLv = level;
}

engine::Sequence Kinomi::StartPop() {
    engine::Transform& t = transform();
    engine::Sequence pop(runtime());
    pop.SetLink(entity());
    pop.Append(engine::TweenScale(t, 1.5f, 0)).Append(engine::TweenScale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBounce));
    return pop;
}

// The pop, then an optional wait and the next stage.
void Kinomi::Pop(float waitAfter, void (Kinomi::*then)()) {
    engine::Sequence pop = StartPop();
    // The fruit has no timed successor: it waits for a tap, and waitAfter goes unused.
    if (then == nullptr) return;
    // The wait is added to the 0.5 s pop, so a bud turns into a flower 10.5 s after it appears.
    pop.AppendInterval(waitAfter).OnComplete([this, then] { (this->*then)(); });
}

void Kinomi::growtoTubomi() {
    growingNow = true;
    engine::Log("きのみがなるよ");
    ShowStage(tubomi, 1);
    Pop(10, &Kinomi::growtoFlower);
}

void Kinomi::growtoFlower() {
    ShowStage(flower, 2);
    Pop(20, &Kinomi::growtoKinomi);
}

void Kinomi::growtoKinomi() {
    ShowStage(mi, 3);
    Pop(0, nullptr);
    canGetKinomi = true;
}

void Kinomi::Clicked() {
    engine::Log("きのみエリアをクリックしたよ");
    engine::TweenTapPunch(transform());
    if (!canGetKinomi || !counter) return;
    // Stamina must exceed the price: with needHp 10, an hp of 10 is refused and 11 leaves 1.
    if (!(counter->hp > needHp)) {
        counter->NoHp();
        return;
    }
    counter->hp -= needHp;
    counter->CountKinomi();
    if (auto* sound = entity().GetComponent<engine::AudioSource>()) sound->Play();
    engine::Sequence harvest = StartPop();
    // Join pairs the fade with the last appended step, the 0.5 s scale back to 1, so both end
    // together and GetKinomi follows.
    if (spriteRenderer) harvest.Join(FadeSprite(*spriteRenderer, 0, 0.5f));
    harvest.OnComplete([this] { GetKinomi(); });
}

void Kinomi::GetKinomi() {
    canGetKinomi = false;
    // The sprite is swapped while the plant is faded out, so the change is not seen.
    ShowStage(mu, 0);
    engine::Sequence rest(runtime());
    rest.SetLink(entity());
    // A zero-length fade undoes the harvest's fade-out; without it the later stages would stay
    // invisible.
    if (spriteRenderer) rest.Append(FadeSprite(*spriteRenderer, 1, 0));
    // growingNow is still true here, which holds Update back for these 20 s even with the flag up.
    rest.AppendInterval(20).OnComplete([this] { growingNow = false; });
}

}  // namespace game
