// The day cycle as a player sees it: dawn and dusk, day ends with their lotteries, rain, fire, the bird.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/activities/Bird.hpp"
#include "game/sky/CloudMake.hpp"
#include "game/sky/MatColorController.hpp"
#include "tests/game/sky/SkyFixture.hpp"

using game::SkyColor::MatColorController;
using skytest::SceneText;

namespace {

constexpr const char* kFixture = "game/sky/fixtures/sky.json";
constexpr const char* kSky = "MatColorController";

// Day n ends at 8 s + 10 s x (n - 1): dusk at 6 s into each 10 s cycle, then 1 s + 1 s of sun.
double DayEnd(int n) { return 8.0 + 10.0 * (n - 1); }

SceneText Weather(int lower, int upper) {
    SceneText s(kFixture);
    s.Set("Sky", kSky, "minValue", lower).Set("Sky", kSky, "maxValue", upper);
    return s;
}

MatColorController& Sky(engine::test::Harness& h) { return *h.Get<MatColorController>("Sky"); }

}  // namespace

TEST(DayCycle, DawnAndDuskLandOnTheHeldColoursAndTheDayEndsWhenTheSunHasSet) {
    auto h = skytest::Load(SceneText(kFixture));
    h->RunUntil(2.0 - 1.0 / 30);
    EXPECT_FALSE(h->log().Contains("夜が明けた"));
    EXPECT_TRUE(MatColorController::NightNow);
    h->RunUntil(2.0);
    EXPECT_TRUE(h->log().Contains("夜が明けた"));
    EXPECT_FALSE(MatColorController::NightNow);
    EXPECT_EQ(h->runtime().resources().Load<engine::Material>("sky")->GetColor("_UnderColor"),
              MatColorController::kDawnColor);
    h->RunUntil(6.0);
    EXPECT_EQ(h->log().Count("日が沈んだ"), 1);
    EXPECT_TRUE(MatColorController::NightNow);
    h->RunUntil(DayEnd(1) - 1.0 / 30);
    EXPECT_EQ(Sky(*h).day, 0);
    h->RunUntil(DayEnd(1));
    EXPECT_EQ(Sky(*h).day, 1);
    EXPECT_TRUE(h->log().Contains("1日目"));
    // The sun has turned back to its night angle.
    engine::Vector3 sun = h->Find("Sun")->transform().forward();
    engine::Vector3 night = engine::Quaternion::Euler({300, 30, 0}) * engine::Vector3::Forward();
    EXPECT_NEAR(engine::Distance(sun, night), 0, 1e-4);
    // A second cycle sees one more dawn and dusk each.
    h->RunUntil(DayEnd(2));
    EXPECT_EQ(h->log().Count("夜が明けた"), 2);
    EXPECT_EQ(h->log().Count("日が沈んだ"), 2);
    EXPECT_EQ(Sky(*h).day, 2);
}

TEST(DayCycle, TheDayCounterStopsAtTheIntLimitInsteadOfTurningNegative) {
    auto h = skytest::Load(SceneText(kFixture).Set("Sky", kSky, "day", 2147483646));
    h->RunUntil(DayEnd(2));
    EXPECT_EQ(Sky(*h).day, 2147483647);
    EXPECT_EQ(h->log().Count("2147483647日目"), 2);
}

TEST(DayCycle, ABackwardCycleStillFindsDawnAndDusk) {
    auto h = skytest::Load(SceneText(kFixture).Set("Sky", kSky, "coff", -0.1));
    // Backwards from 1: the dawn stretch 0.2..0.3 of the cycle comes 7 s in, then dusk would need the
    // day first, so dusk comes in the next pass over 0.6..0.7, at 13 s.
    h->RunUntil(7.0);
    EXPECT_TRUE(h->log().Contains("夜が明けた"));
    h->RunUntil(14.0);
    EXPECT_TRUE(h->log().Contains("日が沈んだ"));
    h->RunUntil(16.0);
    EXPECT_EQ(Sky(*h).day, 1);
}

TEST(DayCycle, WithWeatherBoundsZeroAndOneRainAndDryDaysAlternate) {
    auto h = skytest::Load(Weather(0, 1));
    auto* rainSound = h->Get<engine::AudioSource>("RainSound");
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("day " + std::to_string(n));
        h->RunUntil(DayEnd(n) + 2.0);  // past the rain sound's fades
        bool rainStarted = n % 2 == 1;
        EXPECT_EQ(MatColorController::RainNow, rainStarted);
        // Every dry day after the first follows a rain day, so the plants know it rained.
        EXPECT_EQ(Sky(*h).kinomiFlag, !rainStarted);
        EXPECT_EQ(h->Find("Rain")->activeSelf(), rainStarted);
        EXPECT_EQ(h->Find("Sun")->activeSelf(), !rainStarted);
        EXPECT_EQ(h->Find("Stars")->activeSelf(), !rainStarted);
        EXPECT_EQ(h->Get<engine::ParticleSystem>("RainClouds")->isEmitting(), rainStarted);
        EXPECT_EQ(rainSound->isPlaying(), rainStarted);
        EXPECT_FLOAT_EQ(rainSound->volume(), rainStarted ? 1.0f : 0.0f);
    }
    EXPECT_EQ(h->log().Count("雨の日"), 3);
    EXPECT_EQ(h->log().Count("雨抽選0"), 6);
    // Rain days give the bird no turn.
    EXPECT_FALSE(h->log().Contains("鳥が飛んでくる"));
}

TEST(DayCycle, RainEndsOneSecondAfterTheDayEnd) {
    auto h = skytest::Load(Weather(0, 1));
    h->RunUntil(DayEnd(2) + 1.0 - 1.0 / 30);
    EXPECT_TRUE(MatColorController::RainNow);
    EXPECT_TRUE(Sky(*h).kinomiFlag);
    h->RunUntil(DayEnd(2) + 1.0);
    EXPECT_FALSE(MatColorController::RainNow);
}

TEST(DayCycle, GradientDrawsPickTheirPairAndOtherDrawsKeepThePairInUse) {
    // Draws from [0, 6) over many day ends; after each draw the sky top shows the pair it picked.
    auto h = skytest::Load(SceneText(kFixture).Set("Sky", kSky, "minGValue", 0).Set("Sky", kSky, "maxGValue", 6));
    auto sky = h->runtime().resources().Load<engine::Material>("sky");
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    engine::Color expected = white;  // no pair before the first draw
    bool keptAfterFive = false, pickedThird = false;
    std::size_t seen = 0;
    while (h->now() < DayEnd(40)) {
        h->Frame();
        const auto& lines = h->log().lines();
        // A draw at a day end shows from the next frame's colouring on.
        bool drawn = false;
        for (std::size_t i = seen; i < lines.size(); ++i) drawn = drawn || lines[i].rfind("グラデ抽選", 0) == 0;
        if (!drawn) {
            ASSERT_EQ(sky->GetColor("_TopColor"), expected) << "at " << h->now();
        }
        for (; seen < lines.size(); ++seen) {
            const std::string prefix = "グラデ抽選";
            if (lines[seen].rfind(prefix, 0) != 0) continue;
            int g = std::stoi(lines[seen].substr(prefix.size()));
            if (g <= 1) expected = red;
            else if (g == 2) expected = green;
            else if (g <= 4) expected = blue, pickedThird = true;
            else keptAfterFive = keptAfterFive || expected != white;
        }
    }
    EXPECT_TRUE(keptAfterFive);
    EXPECT_TRUE(pickedThird);
}

TEST(DayCycle, FireSizeFollowsRainCoverAndPot) {
    struct Case {
        const char* what;
        bool rain, cover, pot;
        bool small;
    };
    const Case cases[] = {
        {"dry, nothing over the fire", false, false, false, false},
        {"dry with the pot", false, false, true, true},
        {"rain with the pot and the cover", true, true, true, true},
        {"rain under the cover", true, true, false, false},
        {"rain on the open fire", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = skytest::Load(SceneText(kFixture).Active("Tapu", c.cover).Active("Nabe", c.pot));
        h->Frame();
        MatColorController::RainNow = c.rain;
        h->Frame();
        EXPECT_EQ(Sky(*h).isSmallFire, c.small);
        EXPECT_FLOAT_EQ(h->Get<engine::ParticleSystem>("Fire")->startLifetime, c.small ? 1.2f : 2.0f);
    }
}

TEST(DayCycle, AShootingStarDrawOfZeroPlaysAtStartAndTheDawnStopsIt) {
    auto h = skytest::Load(SceneText(kFixture).Set("Sky", kSky, "minSSValue", 0).Set("Sky", kSky, "maxSSValue", 1));
    h->Frame();
    EXPECT_TRUE(h->log().Contains("流れ星抽選0"));
    auto* stars = h->Get<engine::ParticleSystem>("ShootingStars");
    EXPECT_TRUE(stars->isEmitting());
    h->RunUntil(2.0);
    EXPECT_FALSE(stars->isEmitting());
}

TEST(DayCycle, ClearAndNormalDaysSetTheCloudsThenGiveTheBirdItsTurn) {
    struct Case {
        int w;
        const char* line;
        float cloudMin, cloudMax;
    };
    for (const Case& c : {Case{1, "快晴の日", 300, 600}, Case{2, "普通の日", 20, 40}}) {
        SCOPED_TRACE(c.line);
        auto h = skytest::Load(Weather(c.w, c.w + 1));
        h->RunUntil(DayEnd(1));
        auto* clouds = h->Get<game::CloudMake>("CloudArea");
        EXPECT_FLOAT_EQ(clouds->minValue, c.cloudMin);
        EXPECT_FLOAT_EQ(clouds->maxValue, c.cloudMax);
        EXPECT_FALSE(Sky(*h).kinomiFlag);
        const auto& lines = h->log().lines();
        auto day = std::find(lines.begin(), lines.end(), c.line);
        ASSERT_NE(day, lines.end());
        ASSERT_NE(day + 1, lines.end());
        EXPECT_EQ(*(day + 1), "鳥が飛んでくる");
    }
}

TEST(DayCycle, ATalkingBirdStaysAtADayEndAndLeavesAtALaterOne) {
    auto h = skytest::Load(Weather(1, 2));
    auto* bird = h->Get<game::Bird>("Bird");
    auto* collider = h->Get<engine::BoxCollider>("Bird");
    h->RunUntil(DayEnd(1));
    EXPECT_TRUE(h->Find("Bird/Visual")->activeSelf());
    EXPECT_FALSE(collider->enabled());  // not tappable in flight
    h->RunUntil(DayEnd(1) + 5);
    EXPECT_TRUE(bird->birdIsHere);
    EXPECT_TRUE(collider->enabled());
    EXPECT_NEAR(engine::Distance(h->Find("Bird")->transform().position(), {2, 0, 0}), 0, 1e-5);

    bird->birdTalkingNow = true;  // a visit is under way
    h->RunUntil(DayEnd(2) + 1);
    EXPECT_TRUE(bird->birdIsHere);
    EXPECT_FALSE(h->log().Contains("鳥さようなら"));
    EXPECT_EQ(h->log().Count("鳥が飛んでくる"), 1);

    bird->birdTalkingNow = false;
    h->RunUntil(DayEnd(3));
    EXPECT_TRUE(h->log().Contains("鳥さようなら"));
    EXPECT_FALSE(collider->enabled());
    h->RunUntil(DayEnd(3) + 8);
    EXPECT_FALSE(bird->birdIsHere);
    EXPECT_FALSE(h->Find("Bird/Visual")->activeSelf());
    h->Frame();  // the zero-length flight home lands in the next frame
    EXPECT_NEAR(engine::Distance(h->Find("Bird")->transform().position(), {10, 5, 0}), 0, 1e-5);
}

TEST(DayCycle, ADayCycleRemovedWhileTheRainFadesOutLeavesTheRainSoundAlone) {
    auto h = skytest::Load(Weather(0, 1));
    h->RunUntil(DayEnd(2) + 0.1);  // the rain's 1 s fade-out is under way
    ASSERT_TRUE(MatColorController::RainNow);
    h->scene().Destroy(*h->Find("Sky"));
    h->Seconds(2);
    EXPECT_TRUE(MatColorController::RainNow) << "nothing of the removed cycle ran";
}
