// The day cycle: sky colours, dawn and dusk, fire size, the day end with its lotteries, rain.
#include "game/sky/MatColorController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/app/Log.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "game/activities/Bird.hpp"
#include "game/core/Counter.hpp"
#include "game/sky/CloudMake.hpp"

namespace game::SkyColor {

namespace {

// Both shader ids are looked up once at load, because ColourSky needs them every frame.
const int kTopColor = engine::Material::PropertyToId("_TopColor");
const int kUnderColor = engine::Material::PropertyToId("_UnderColor");

// An unset reference counts as inactive. In UpdateFire that means a missing tapuObj lets rain
// shrink the fire, while a missing nabeObj has no effect.
bool ActiveInScene(const engine::EntityRef& e) { return e && e->activeInHierarchy(); }

void SetActive(const engine::EntityRef& e, bool active) {
    if (e) e->SetActive(active);
}

// The lambdas hold a plain pointer to the source because they run long after this call has
// returned. The tween is handed back so that EndRain can chain its completion step; Rainy lets it
// run on its own.
engine::Tween FadeVolume(engine::AudioSource& source, float volume, float duration) {
    engine::AudioSource* s = &source;
    return engine::TweenFloat(
        source.entity(), s, [s] { return s->volume(); }, [s](float v) { s->SetVolume(v); }, volume, duration);
}

}  // namespace

void MatColorController::Register(engine::TypeRegistry& registry) {
    // Marks the fields a scene may not set: Start and the gradient lottery fill them at run time,
    // so a value given in the scene would be overwritten.
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<MatColorController>("MatColorController")
        .Field("mat", &MatColorController::mat)
        .Field("coff", &MatColorController::coff)
        .Field("sunf", &MatColorController::sunf)
        .Field("day", &MatColorController::day)
        .Field("kinomiFlag", &MatColorController::kinomiFlag, runTime)
        .Field("_gradient", &MatColorController::_gradient)
        .Field("_gradient2", &MatColorController::_gradient2)
        .Field("gradientTop", &MatColorController::gradientTop, runTime)
        .Field("gradientUnder", &MatColorController::gradientUnder, runTime)
        .Field("minGValue", &MatColorController::minGValue)
        .Field("maxGValue", &MatColorController::maxGValue)
        .Field("_gradientA", &MatColorController::_gradientA)
        .Field("_gradient2A", &MatColorController::_gradient2A)
        .Field("_gradientB", &MatColorController::_gradientB)
        .Field("_gradient2B", &MatColorController::_gradient2B)
        .Static("NightNow", &MatColorController::NightNow, true)
        .Field("sunObj", &MatColorController::sunObj)
        .Static("RainNow", &MatColorController::RainNow)
        .Field("minValue", &MatColorController::minValue)
        .Field("maxValue", &MatColorController::maxValue)
        .Field("rainyObj", &MatColorController::rainyObj)
        .Field("rainSoundObj", &MatColorController::rainSoundObj)
        .Field("rainSound", &MatColorController::rainSound, runTime)
        .Field("starObj", &MatColorController::starObj)
        .Field("cloudMake", &MatColorController::cloudMake)
        .Field("cloudParticle", &MatColorController::cloudParticle)
        .Field("daycloudminValue", &MatColorController::daycloudminValue)
        .Field("daycloudmaxValue", &MatColorController::daycloudmaxValue)
        .Field("shootingStarParticle", &MatColorController::shootingStarParticle)
        .Field("minSSValue", &MatColorController::minSSValue)
        .Field("maxSSValue", &MatColorController::maxSSValue)
        .Field("fireParticle", &MatColorController::fireParticle)
        .Field("tapuObj", &MatColorController::tapuObj)
        .Field("nabeObj", &MatColorController::nabeObj)
        .Field("isSmallFire", &MatColorController::isSmallFire, runTime)
        .Field("birdScript", &MatColorController::birdScript)
        .Field("onNight", &MatColorController::onNight);
}

// Compares the squared distance over all four channels with about 1e-10, so the colours must agree
// to about 0.00001. A gap of 0.001 in one channel gives 1e-6 and fails. The lower gradients must
// therefore hold the dawn and dusk colours long enough for some frame to sample them, or Update
// never switches the phase.
bool MatColorController::ColorsEqual(engine::Color a, engine::Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

void MatColorController::Start() {
    // NightNow and RainNow are static and outlive the component, so a new scene has to reset them.
    // `day` is left alone and keeps its loaded value.
    NightNow = true;
    RainNow = false;
    kinomiFlag = false;
    isSmallFire = false;
    rainSound = rainSoundObj ? rainSoundObj->GetComponent<engine::AudioSource>() : nullptr;
    flames_ = fireParticle ? fireParticle->entity().GetComponent<engine::Animator>() : nullptr;
    if (cloudParticle) cloudParticle->Stop(true);
    // Has to come before the lottery below, which may start this same particle system; stopping it
    // afterwards would cancel a win.
    if (shootingStarParticle) shootingStarParticle->Stop(true);
    ShootingStarLottery();
    GradientLottery();
    onNight.Invoke(engine::Arg::Bool(true));
}

void MatColorController::Update() {
    // The multiplication is done in double so that the fraction stays fine after a long run. With
    // coff 0.01, 250 s gives 2.5 cycles and p = 0.5, halfway through the third cycle.
    double cycles = runtime().time().time * static_cast<double>(coff);
    float p = std::clamp(static_cast<float>(cycles - std::floor(cycles)), 0.0f, 1.0f);
    engine::Color under = ColourSky(p);
    // The colour can match for many frames in a row. Testing NightNow as well makes each change
    // fire once, since Dawn and Dusk flip it at once.
    if (NightNow && ColorsEqual(under, kDawnColor)) Dawn();
    if (!NightNow && ColorsEqual(under, kDuskColor)) Dusk();
    UpdateFire();
    FadeStars();
}

// Returns the lower colour even without a material, because Update takes dawn and dusk from it and
// the day cycle must go on.
engine::Color MatColorController::ColourSky(float p) {
    engine::Color under = gradientUnder.Evaluate(p);
    if (mat) {
        mat->SetColor(kTopColor, gradientTop.Evaluate(p));
        mat->SetColor(kUnderColor, under);
    }
    return under;
}

void MatColorController::Dawn() {
    if (shootingStarParticle) shootingStarParticle->Stop(true);
    // Set before onNight is raised, so a listener that reads NightNow already sees the day.
    NightNow = false;
    onNight.Invoke(engine::Arg::Bool(false));
    if (sunObj) {
        engine::Transform& sun = sunObj->transform();
        // The zero-length first step puts the sun at 300, so the climb starts from the same angle
        // every morning.
        engine::Sequence(runtime())
            .Append(engine::TweenRotation(sun, {300, 30, 0}, 0))
            .Append(engine::TweenRotation(sun, {400, 30, 0}, sunf));
    }
    engine::Log("夜が明けた");
}

// Starts the night at once but ends the day only when the sunset sequence completes, sunf + 1
// seconds later: with sunf 10, EndDay runs 11 s after dusk. The sequence is linked to this entity
// because its completion calls back into this component.
void MatColorController::Dusk() {
    NightNow = true;
    onNight.Invoke(engine::Arg::Bool(true));
    engine::Sequence sunset(runtime());
    sunset.SetLink(entity());
    if (sunObj) {
        engine::Transform& sun = sunObj->transform();
        sunset.Append(engine::TweenRotation(sun, {540, 30, 0}, sunf)).Append(engine::TweenRotation(sun, {300, 30, 0}, 1));
    } else {
        // Without a sun the day still ends when a sunset would have.
        sunset.AppendInterval(sunf + 1);
    }
    sunset.OnComplete([this] { EndDay(); });
    engine::Log("日が沈んだ");
}

namespace {

// Walks the whole subtree; an entity without a sprite is passed over, but its children are still
// set.
void SetStarAlpha(engine::Entity& e, float alpha) {
    if (auto* sprite = e.GetComponent<engine::SpriteRenderer>()) sprite->SetAlpha(alpha);
    for (engine::Entity* child : e.children()) SetStarAlpha(*child, alpha);
}

}  // namespace

// A per-frame step rather than a tween: it goes on while the rain keeps the stars inactive, so a dawn
// under the rain still leaves them hidden when the rain stops by day.
void MatColorController::FadeStars() {
    float target = NightNow ? 1.0f : 0.0f;
    // The exact comparison works because the min and max below land precisely on the target. Once
    // there, the walk through the stars is skipped.
    if (!starObj || starAlpha_ == target) return;
    // With sunf 10 and a 0.02 s frame the step is 0.002, so a full fade takes 10 s. A sunf of 0 or
    // less finishes in one frame instead of dividing by zero.
    float step = sunf > 0 ? runtime().time().deltaTime / sunf : 1.0f;
    starAlpha_ = target > starAlpha_ ? std::min(target, starAlpha_ + step) : std::max(target, starAlpha_ - step);
    SetStarAlpha(*starObj, starAlpha_);
}

void MatColorController::UpdateFire() {
    // The fire is small in rain unless tapuObj is active, and also whenever nabeObj is active,
    // whatever the weather. It is worked out anew every frame, so whoever switches these entities
    // need not report it.
    if ((RainNow && !ActiveInScene(tapuObj)) || ActiveInScene(nabeObj)) {
        isSmallFire = true;
        SmallFire();
    } else {
        isSmallFire = false;
        BigFire();
    }
}

void MatColorController::SmallFire() {
    if (fireParticle) fireParticle->SetStartLifetime(1.2f);
    ShowFireSize(true);
}

void MatColorController::BigFire() {
    if (fireParticle) fireParticle->SetStartLifetime(2.0f);
    ShowFireSize(false);
}

// The embers alone hardly show the change, so the flames' animator on the same entity hears it too.
void MatColorController::ShowFireSize(bool small) {
    if (flames_) flames_->SetBool("isSmallFire", small);
}

void MatColorController::ShootingStarLottery() {
    int s = runtime().random().Range(minSSValue, maxSSValue);
    engine::Log("流れ星抽選" + std::to_string(s));
    // Zero wins. Any other draw leaves the particles as they are; a shower started here runs until
    // Dawn stops it.
    if (s == 0 && shootingStarParticle) shootingStarParticle->Play(true);
}

// Draws 0 and 1 pick the plain pair, 2 the A pair, 3 and 4 the B pair; any other number keeps the
// current one. Top and under are always replaced together. The new pair colours the sky from the
// next ColourSky call, partway through the night, so the pairs should agree around that point or
// the sky jumps.
void MatColorController::GradientLottery() {
    int g = runtime().random().Range(minGValue, maxGValue);
    engine::Log("グラデ抽選" + std::to_string(g));
    if (g == 0 || g == 1) {
        gradientTop = _gradient;
        gradientUnder = _gradient2;
    } else if (g == 2) {
        gradientTop = _gradientA;
        gradientUnder = _gradient2A;
    } else if (g == 3 || g == 4) {
        gradientTop = _gradientB;
        gradientUnder = _gradient2B;
    }
}

void MatColorController::EndDay() {
    day = SaturatingAdd(day, 1);  // a damaged save's "Day" near the int limit stays there, never negative
    engine::Log(std::to_string(day) + "日目");
    ShootingStarLottery();
    GradientLottery();
    int w = runtime().random().Range(minValue, maxValue);
    engine::Log("雨抽選" + std::to_string(w));
    // RainNow is passed by value because Rainy changes it while Weather is still deciding by the
    // weather before the draw.
    Weather(w, RainNow);
}

// Rain never carries over a day end. If a dry day draws 0, rain starts and kinomiFlag is false; if
// the next draw is 0 again, the first branch is skipped, EndRain runs and kinomiFlag is true until
// the following day end. After rain, a draw other than 1 leaves the cloud waits and the bird
// untouched.
void MatColorController::Weather(int w, bool rainingBefore) {
    kinomiFlag = rainingBefore;
    if (w == 0 && !rainingBefore) {
        Rainy();
        return;
    }
    if (w == 1) {
        if (cloudMake) {
            cloudMake->minValue = 300;
            cloudMake->maxValue = 600;
        }
        engine::Log("快晴の日");
        BirdTurn();
    } else if (!rainingBefore) {
        if (cloudMake) {
            cloudMake->minValue = daycloudminValue;
            cloudMake->maxValue = daycloudmaxValue;
        }
        engine::Log("普通の日");
        BirdTurn();
    }
    if (rainingBefore) EndRain();
}

// Each turn swaps the bird's presence: an absent one comes, a present one leaves. A bird in
// conversation stays until a later turn finds it free.
void MatColorController::BirdTurn() {
    if (!birdScript) return;
    if (!birdScript->birdIsHere) {
        birdScript->ComeBird();
        engine::Log("鳥が飛んでくる");
    } else if (!birdScript->birdTalkingNow) {
        birdScript->GoneBird();
        engine::Log("鳥さようなら");
    }
}

void MatColorController::Rainy() {
    engine::Log("雨の日");
    RainNow = true;
    SetActive(rainyObj, true);
    if (cloudParticle) cloudParticle->Play(true);
    SetActive(sunObj, false);
    SetActive(starObj, false);
    if (rainSound) {
        rainSound->Play();
        // Fades from whatever volume the source has now; after an earlier rain that is 0, where
        // EndRain's fade left it.
        FadeVolume(*rainSound, 1, 2);
    }
}

// Either path reaches StopRain a second later. Until then RainNow stays true, so UpdateFire still
// treats the fire as rained on, although kinomiFlag has already been set.
void MatColorController::EndRain() {
    if (rainSound) {
        // Bound to this component too: the rain sound may outlive it, and StopRain is ours.
        FadeVolume(*rainSound, 0, 1).SetLink(entity()).OnComplete([this] { StopRain(); });
        return;
    }
    // No sound to fade: the rain still lasts the fade's second.
    engine::Sequence(runtime()).SetLink(entity()).AppendInterval(1).OnComplete([this] { StopRain(); });
}

void MatColorController::StopRain() {
    if (rainSound) rainSound->Stop();
    SetActive(rainyObj, false);
    if (cloudParticle) cloudParticle->Stop(true);
    SetActive(sunObj, true);
    // Switched on by day as well: the alpha kept by FadeStars decides whether the stars can be
    // seen.
    SetActive(starObj, true);
    RainNow = false;
}

}  // namespace game::SkyColor
