// Particle emitters driven through whole frames: play and stop with and without children, live-out,
// run-time start lifetimes and a simulation that repeats exactly from the run's seed.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.hpp"
#include "tests/engine/render/RenderFixtures.hpp"

using engine::ParticleStopBehavior;
using engine::ParticleSystem;
using engine::test::Harness;

namespace {

// One particle a frame on the fire (1 s each), one every other frame on the sparks (0.5 s each), and an
// inactive ember emitter below the sparks.
constexpr const char* kFire = R"({"entities": [
  {"name": "Fire", "transform": {"position": [0, 1, 5]},
   "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 30, "startLifetime": 1, "startSpeed": 2}}],
   "children": [
     {"name": "Sparks",
      "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 15, "startLifetime": 0.5, "gravityModifier": 0.2}}],
      "children": [
        {"name": "Embers", "active": false,
         "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 30, "startLifetime": 1}}]}]}]}]})";

struct Fire {
    explicit Fire(Harness& h)
        : fire(h.Get<ParticleSystem>("Fire")),
          sparks(h.Get<ParticleSystem>("Fire/Sparks")),
          embers(h.Get<ParticleSystem>("Fire/Sparks/Embers")) {}
    ParticleSystem* fire;
    ParticleSystem* sparks;
    ParticleSystem* embers;
};

}  // namespace

TEST(ParticleSystem, EmitsAtItsRateAndKeepsParticlesForTheirLifetime) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kFire));
    Fire f(h);
    h.Seconds(2);
    EXPECT_EQ(f.fire->particleCount(), 30);  // one a frame, each living 30 frames
    EXPECT_EQ(f.sparks->particleCount(), 8);  // one every other frame, each living 15 frames
    EXPECT_EQ(f.embers->particleCount(), 0);
    for (const auto& p : f.fire->particles()) {
        if (p.age > 0) {
            EXPECT_GT(p.position.y, 1.0f);  // the fire rises along its up axis
        }
        EXPECT_LT(p.age, 1.0f);
    }
}

TEST(ParticleSystem, StopWithChildrenLetsLiveParticlesLiveOut) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kFire));
    Fire f(h);
    h.Seconds(2);
    f.fire->Stop(true);
    EXPECT_FALSE(f.fire->isEmitting());
    EXPECT_FALSE(f.sparks->isEmitting());
    EXPECT_FALSE(f.embers->isPlaying());
    h.Frame(15);
    EXPECT_EQ(f.fire->particleCount(), 15);  // no new ones; the old ones age out one a frame
    EXPECT_EQ(f.sparks->particleCount(), 0);
    EXPECT_TRUE(f.fire->IsAlive());
    h.Frame(15);
    EXPECT_EQ(f.fire->particleCount(), 0);
    EXPECT_FALSE(f.fire->IsAlive());
}

TEST(ParticleSystem, StopAndPlayWithoutChildrenLeaveTheChildrenAlone) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kFire));
    Fire f(h);
    h.Frame(10);
    f.fire->Stop(false);
    h.Seconds(1);
    EXPECT_EQ(f.fire->particleCount(), 0);
    EXPECT_TRUE(f.sparks->isEmitting());
    EXPECT_GT(f.sparks->particleCount(), 0);

    f.fire->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(f.sparks->particleCount(), 0);  // cleared at once
    f.fire->Play(false);
    h.Seconds(1);
    EXPECT_EQ(f.fire->particleCount(), 30);
    EXPECT_FALSE(f.sparks->isPlaying());
    EXPECT_EQ(f.sparks->particleCount(), 0);
}

TEST(ParticleSystem, PlayWithChildrenReachesInactiveEmittersWhenTheyWake) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kFire));
    Fire f(h);
    f.fire->Stop(true);
    h.Frame();
    f.fire->Play(true);
    EXPECT_TRUE(f.sparks->isPlaying());
    EXPECT_TRUE(f.embers->isPlaying());
    h.Seconds(1);
    EXPECT_EQ(f.embers->particleCount(), 0);  // its entity is inactive: nothing is simulated
    h.Find("Fire/Sparks/Embers")->SetActive(true);
    h.Seconds(1);
    EXPECT_EQ(f.embers->particleCount(), 30);

    // Deactivating an emitter ends its effect: the particles go with it.
    h.Find("Fire/Sparks")->SetActive(false);
    EXPECT_EQ(f.sparks->particleCount(), 0);
    EXPECT_EQ(f.embers->particleCount(), 0);
    EXPECT_FALSE(f.sparks->isPlaying());
}

TEST(ParticleSystem, StartLifetimeSetAtRunTimeAppliesToNewParticles) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kFire));
    Fire f(h);
    h.Seconds(2);
    f.fire->SetStartLifetime(1.2f);
    h.Frame();
    EXPECT_FLOAT_EQ(f.fire->particles().front().lifetime, 1.0f);  // the oldest keeps its lifetime
    EXPECT_FLOAT_EQ(f.fire->particles().back().lifetime, 1.2f);
    h.Seconds(3);
    EXPECT_EQ(f.fire->particleCount(), 36);  // 1.2 s of one particle a frame
    f.fire->SetStartLifetime(2.0f);
    h.Seconds(3);
    EXPECT_EQ(f.fire->particleCount(), 60);
}

TEST(ParticleSystem, NonLoopingRunEmitsForItsDurationThenStops) {
    Harness h;
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "Star", "components": [{"type": "ParticleSystem",
        "fields": {"looping": false, "duration": 1, "rateOverTime": 30, "startLifetime": 2, "playOnAwake": false}}]}]})"));
    auto* star = h.Get<ParticleSystem>("Star");
    h.Frame(5);
    EXPECT_EQ(star->particleCount(), 0);
    star->Play();
    h.Seconds(1.5);
    EXPECT_FALSE(star->isEmitting());
    EXPECT_TRUE(star->isPlaying());  // its particles still live
    EXPECT_EQ(star->particleCount(), 30);
    h.Seconds(2);
    EXPECT_EQ(star->particleCount(), 0);
    EXPECT_FALSE(star->isPlaying());
}

TEST(ParticleSystem, RepeatsExactlyFromTheSeedWhateverTheGameDraws) {
    auto positions = [](std::uint64_t seed, bool gameDraws) {
        Harness h({}, engine::test::RenderFixtureConfig(seed));
        EXPECT_TRUE(h.LoadText(kFire));
        for (int i = 0; i < 45; ++i) {
            if (gameDraws) h.runtime().random().Range(0, 100);
            h.Frame();
        }
        std::vector<float> out;
        for (const char* path : {"Fire", "Fire/Sparks"})
            for (const auto& p : h.Get<ParticleSystem>(path)->particles()) {
                out.push_back(p.position.x);
                out.push_back(p.position.y);
                out.push_back(p.position.z);
            }
        return out;
    };
    std::vector<float> a = positions(7, false);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, positions(7, true));
    EXPECT_NE(a, positions(8, false));
}

// The survivors stay oldest first and each is coloured by its own age, whether the colour over lifetime
// changes along the way (a blend) or stays one colour (a single key), and whether particles die in turn
// or out of it (the start lifetime shortened, so that newer particles die before older ones).
TEST(ParticleSystem, SurvivorsKeepTheirOrderAndTheirColourForTheirAge) {
    Harness h;
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "Blend", "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 30, "startLifetime": 2,
        "startColor": "#808080", "colorOverLifetime": {"colorKeys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": "#0000ff"}]}}}]},
      {"name": "Single", "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 30, "startLifetime": 2,
        "colorOverLifetime": {"colorKeys": [{"time": 0.5, "color": "#00ff00"}], "alphaKeys": [{"time": 0.3, "alpha": 0.25}]}}}]}]})"));
    auto* blend = h.Get<ParticleSystem>("Blend");
    auto* single = h.Get<ParticleSystem>("Single");
    h.Seconds(1);
    blend->SetStartLifetime(0.5f);
    single->SetStartLifetime(0.5f);
    h.Seconds(0.7);  // the short-lived newer ones have begun to die while the older ones live on
    for (ParticleSystem* ps : {blend, single}) {
        const auto& all = ps->particles();
        ASSERT_FALSE(all.empty());
        bool shortSeen = false;
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_LT(all[i].age, all[i].lifetime) << "particle " << i << " outlived its lifetime";
            if (i > 0 && all[i].lifetime == all[i - 1].lifetime) {
                EXPECT_LE(all[i].age, all[i - 1].age) << "particle " << i;
            }
            if (shortSeen) {
                EXPECT_EQ(all[i].lifetime, 0.5f) << "a long-lived particle after a newer one";
            }
            shortSeen = shortSeen || all[i].lifetime == 0.5f;
        }
        EXPECT_TRUE(shortSeen);
        EXPECT_EQ(all.front().lifetime, 2.0f);  // the old long-lived ones are still first
    }
    for (const auto& p : blend->particles()) {
        engine::Color expected = blend->colorOverLifetime.Evaluate(p.age / p.lifetime);
        EXPECT_FLOAT_EQ(p.color.r, p.startColor.r * expected.r);
        EXPECT_FLOAT_EQ(p.color.b, p.startColor.b * expected.b);
    }
    for (const auto& p : single->particles()) {
        EXPECT_EQ(p.color, (engine::Color{0, 1, 0, 0.25f}));
    }
}
