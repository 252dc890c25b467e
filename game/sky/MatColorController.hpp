// The day cycle. Every frame it colours the sky material from the gradient pair in use at a position that
// cycles with game time, sees dawn and dusk when the under colour reaches their exact target colours,
// turns the sun and sizes the campfire. Each dusk ends the day once the sun has set: the day counter, the
// shooting-star, sky-colour and weather lotteries, the cloud interval, the visiting bird's coming or going
// and the nut-growth flag.
//
// What runs when:
// - Start: night, dry, flag down, big fire; emitters of rain clouds and shooting stars stop emitting; the
//   shooting-star lottery, then the sky-colour lottery.
// - Update: position p = frac(time x coff) in [0, 1]; both colours set; then the dawn test (while night),
//   the dusk test (while day, also in the frame of a dawn), then the fire size: the embers' start
//   lifetime, and the bool "isSmallFire" of an animator on the embers' entity (the flames it shows);
//   last, the stars (every sprite under starObj, the moon among them) fade out over sunf seconds from
//   the frame of a dawn and back in from the frame of a dusk, so they show only at night (the rain
//   still hides them by deactivating starObj).
// - The dusk sequence (the sun turns over sunf seconds, then 1 s) runs EndDay when it completes.
// - EndDay: day + 1; shooting stars; sky colours; weather draw w in [minValue, maxValue):
//     w 0 while dry starts rain; any w while raining ends the rain (and sets kinomiFlag); w 1 writes
//     clouds of 300 to 600 s and logs "快晴の日"; any other w while dry writes the normal-day bounds and
//     logs "普通の日"; the bird takes its turn on every dry-before day that is not a rain start, and on a
//     clear day that ends a rain.
// - Rain ends with a 1 s fade of the rain sound; StopRain follows when it completes.
#pragma once

#include <memory>

#include "engine/render/Gradient.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Animator;
class AudioSource;
class Material;
class ParticleSystem;
class TypeRegistry;
}  // namespace engine

namespace game {

class Bird;
class CloudMake;

namespace SkyColor {

class MatColorController : public engine::Component {
public:
    // Colours the under gradient must reach, compared within 1e-5.
    static constexpr engine::Color kDawnColor{1.0f, 0.8f, 0.16f, 1.0f};
    static constexpr engine::Color kDuskColor{1.0f, 1.0f, 0.78f, 1.0f};

    std::shared_ptr<engine::Material> mat;
    float coff = 0.01f;
    float sunf = 2;
    int day = 0;
    bool kinomiFlag = false;

    static inline bool NightNow = true;
    static inline bool RainNow = false;

    engine::EntityRef rainyObj;
    engine::EntityRef rainSoundObj;
    engine::Ref<CloudMake> cloudMake;
    bool isSmallFire = false;
    engine::Ref<Bird> birdScript;
    // Told true at start (the cycle begins at night) and at each dusk, false at each dawn: the scene binds
    // what follows the night to it (the starry sky view's rig).
    engine::Event onNight;

    static void Register(engine::TypeRegistry& registry);
    static bool ColorsEqual(engine::Color a, engine::Color b);

    void Start() override;
    void Update() override;

private:
    // Sets both sky colours at p and returns the under colour, which dawn and dusk are read from.
    engine::Color ColourSky(float p);
    void Dawn();
    void Dusk();
    void UpdateFire();
    void FadeStars();
    void SmallFire();
    void BigFire();
    void ShowFireSize(bool small);
    void EndDay();
    void Weather(int w, bool rainingBefore);
    void BirdTurn();
    void Rainy();
    void EndRain();
    void StopRain();
    void ShootingStarLottery();
    void GradientLottery();

    engine::Gradient _gradient;
    engine::Gradient _gradient2;
    engine::Gradient gradientTop;
    engine::Gradient gradientUnder;
    int minGValue = 0;
    int maxGValue = 5;
    engine::Gradient _gradientA;
    engine::Gradient _gradient2A;
    engine::Gradient _gradientB;
    engine::Gradient _gradient2B;
    engine::EntityRef sunObj;
    int minValue = 0;
    int maxValue = 3;
    engine::Ref<engine::AudioSource> rainSound;
    engine::EntityRef starObj;
    engine::Ref<engine::ParticleSystem> cloudParticle;
    float daycloudminValue = 20;
    float daycloudmaxValue = 60;
    engine::Ref<engine::ParticleSystem> shootingStarParticle;
    int minSSValue = 0;
    int maxSSValue = 10;
    engine::Ref<engine::ParticleSystem> fireParticle;
    engine::EntityRef tapuObj;
    engine::EntityRef nabeObj;
    float starAlpha_ = 1;  // what the stars show now: 1 at night, 0 by day, between while fading
    engine::Ref<engine::Animator> flames_;  // the fire's animator, found at start (the size is told every frame)
};

}  // namespace SkyColor
}  // namespace game
