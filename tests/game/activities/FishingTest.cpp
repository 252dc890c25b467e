// Fishing trips as the player sees them: the walk, the cast, the panels, catches, stops and the spawner.
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/activities/Fish.hpp"
#include "game/activities/Fishing.hpp"
#include "game/activities/FishingHari.hpp"
#include "game/core/Counter.hpp"
#include "game/menus/UIMove.hpp"
#include "tests/game/activities/ActivityFixture.hpp"

using activitytest::CallNextFrame;
using activitytest::TurnsActiveAt;
using engine::test::Harness;
using engine::test::kFrameStep;

namespace {

constexpr double kTripStart = 1;             // MoveToFish runs at 1 s
constexpr double kArrival = kTripStart + 5;  // the walk out takes 5 s
constexpr double kCast = kArrival + 2;

// The menu bar, as far as a trip is concerned: it counts the times it is told to slide away.
struct MenuStandIn : game::UIMove {
    int movedDown = 0;
};

void RegisterWithMenu(engine::TypeRegistry& registry) {
    game::RegisterAllTypes(registry);
    registry.Add<MenuStandIn>("MenuStandIn").OpFn<void>("MenuMoveDown", [](MenuStandIn& m) { ++m.movedDown; });
}

struct Trip {
    Harness h{RegisterWithMenu, activitytest::Config()};
    game::Fishing* fishing = nullptr;
    game::Counter* counter = nullptr;

    Trip() {
        EXPECT_TRUE(h.LoadFile(activitytest::Fixture("fishing.json")));
        fishing = h.Get<game::Fishing>("Game/Fishing");
        counter = h.Get<game::Counter>("Game/Counter");
    }
    // Starts a trip in the frame at `t`.
    void StartAt(double t) {
        h.RunUntil(t - kFrameStep);
        Press("MoveToFish");
    }
    double Press(const char* operation) { return CallNextFrame(h, "Game/Fishing", std::string("Fishing.") + operation); }
    bool Active(const char* path) { return h.Find(path)->activeSelf(); }
    float GroupAlpha(const char* path) { return h.Get<engine::CanvasGroup>(path)->alpha; }
    bool StopUsable() { return h.Get<engine::Button>("UI/StopPanel/StopButton")->interactable; }
    std::string FloatSprite() {
        auto& sprite = h.Get<engine::SpriteRenderer>("Uki")->sprite;
        return sprite ? sprite->key() : "";
    }
    std::string RodState() { return h.Get<engine::Animator>("Turizao")->GetCurrentStateName(); }
    bool Cue(const char* name) { return h.Get<engine::Animator>("UI/PlayerUI")->GetBool(name); }
    bool Hooked() { return h.Get<game::FishingHari>("Hook")->canFishing; }
    // A fish that stays where it is put (it waits 100 s before it swims).
    engine::Entity* RestingFishAtHook() {
        engine::Entity* fish = h.scene().Spawn(h.scene().templates().at("restingFish"));
        fish->transform().SetPosition({20, 0, 0});
        return fish;
    }
    int FishCount() {
        int n = 0;
        for (engine::Entity* e : h.scene().AllEntities())
            if (e->GetComponent<game::Fish>() && !e->destroyPending()) ++n;
        return n;
    }
    // Runs until a fish is on the hook; false if none comes within `seconds`.
    bool RunUntilHooked(double seconds) {
        double until = h.now() + seconds;
        while (!Hooked() && h.now() < until) h.Frame();
        return Hooked();
    }
};

}  // namespace

TEST(Fishing, StartStateHidesTheRodFloatPanelsAndCatchControl) {
    Trip trip;
    trip.h.Frame();
    EXPECT_FALSE(trip.Active("UI/FadePanel"));
    EXPECT_FALSE(trip.Active("UI/StopPanel"));
    EXPECT_FALSE(trip.Active("UI/GetFishButton"));
    EXPECT_FALSE(trip.Active("Turizao"));
    EXPECT_FALSE(trip.Active("Uki"));
    EXPECT_EQ(trip.FloatSprite(), "sprite:float_bob");
    EXPECT_FLOAT_EQ(trip.GroupAlpha("UI/FishCountPanel"), 0);
}

TEST(Fishing, TripTimelineWalkArriveCastPanelsAndStopControl) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    EXPECT_TRUE(trip.Active("UI/FadePanel"));
    EXPECT_EQ(h.Get<MenuStandIn>("UI/MenuBar")->movedDown, 1);
    auto* avatar = h.Get<engine::Animator>("Player/Visual");
    EXPECT_FLOAT_EQ(avatar->GetFloat("X"), -1);
    EXPECT_TRUE(avatar->GetBool("isWalking"));

    // A linear walk: half way at half time.
    h.RunUntil(kTripStart + 2.5);
    EXPECT_NEAR(h.Find("Player")->transform().position().x, 5, 1e-4);
    EXPECT_NEAR(h.Get<engine::Image>("UI/OpenButton")->color.a, 0, 1e-6);

    EXPECT_TRUE(TurnsActiveAt(h, "CMcamera", kArrival));
    EXPECT_NEAR(h.Find("Player")->transform().position().x, 10, 1e-5);
    EXPECT_FALSE(avatar->GetBool("isWalking"));
    EXPECT_TRUE(trip.Active("UI/StopPanel"));
    EXPECT_FLOAT_EQ(trip.GroupAlpha("UI/StopPanel"), 0);

    EXPECT_TRUE(TurnsActiveAt(h, "Turizao", kCast));
    EXPECT_TRUE(trip.Active("Uki"));
    EXPECT_EQ(trip.RodState(), "turiThrow");
    EXPECT_EQ(trip.FloatSprite(), "sprite:float_bob");
    EXPECT_FALSE(trip.fishing->stopFishing);

    // The float lands a second after the cast.
    h.RunUntil(kCast + 1);
    EXPECT_NEAR(h.Find("Uki")->transform().position().x, 14, 1e-5);

    // The count panel fades in from 9 s after the start, the stop panel from 10 s, to 0.4 and not 1.
    h.RunUntil(kTripStart + 9);
    EXPECT_FLOAT_EQ(trip.GroupAlpha("UI/FishCountPanel"), 0);
    h.RunUntil(kTripStart + 10);
    EXPECT_FLOAT_EQ(trip.GroupAlpha("UI/FishCountPanel"), 0.4f);
    EXPECT_FLOAT_EQ(trip.GroupAlpha("UI/StopPanel"), 0);
    h.RunUntil(kTripStart + 11 - kFrameStep);
    EXPECT_FALSE(trip.StopUsable());
    h.Frame();
    EXPECT_FLOAT_EQ(trip.GroupAlpha("UI/StopPanel"), 0.4f);
    EXPECT_TRUE(trip.StopUsable());
}

TEST(Fishing, StopReelsUpWalksBackAndEndsWithEverythingHidden) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(13);
    const double stop = trip.Press("ReturnToFire");
    EXPECT_TRUE(trip.fishing->stopFishing);
    EXPECT_FALSE(trip.StopUsable());
    EXPECT_EQ(trip.RodState(), "turiCatch");

    h.RunUntil(stop + 0.3);
    EXPECT_FALSE(trip.Active("UI/StopPanel"));
    EXPECT_FLOAT_EQ(trip.GroupAlpha("UI/FishCountPanel"), 0);

    h.RunUntil(stop + 1 - kFrameStep);
    EXPECT_TRUE(trip.Active("CMcamera"));
    h.Frame();
    EXPECT_FALSE(trip.Active("CMcamera"));
    EXPECT_FALSE(trip.Active("Turizao"));
    EXPECT_FALSE(trip.Active("Uki"));
    EXPECT_FLOAT_EQ(h.Get<engine::Animator>("Player/Visual")->GetFloat("X"), 1);

    h.RunUntil(stop + 6 - kFrameStep);
    EXPECT_TRUE(trip.Active("UI/FadePanel"));
    h.Frame();
    EXPECT_FALSE(trip.Active("UI/FadePanel"));
    EXPECT_NEAR(h.Find("Player")->transform().position().x, 0, 1e-5);
    EXPECT_FALSE(h.Get<engine::Animator>("Player/Visual")->GetBool("isWalking"));
    h.RunUntil(stop + 6.3);
    EXPECT_FLOAT_EQ(h.Get<engine::Image>("UI/OpenButton")->color.a, 0.4f);
}

TEST(Fishing, FirstFishOfARunComesOneWaitAfterArrivalInsideTheSpawnArea) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(kArrival + 3 - kFrameStep);
    EXPECT_EQ(trip.FishCount(), 0);
    h.Frame();
    ASSERT_EQ(trip.FishCount(), 1);
    engine::Entity* fish = h.scene().FindWithTag("Fish");
    ASSERT_NE(fish, nullptr);
    // Spawned at the area's centre (20, -5, 0) plus up to half its 4 x 2 units.
    engine::Vector3 p = fish->transform().position();
    EXPECT_GE(p.x, 18);
    EXPECT_LE(p.x, 22);
    EXPECT_GE(p.y, -6);
    EXPECT_LE(p.y, -4);
    EXPECT_FLOAT_EQ(p.z, 0);
    engine::Vector3 s = fish->transform().localScale();
    EXPECT_GE(s.x, 0.06f);
    EXPECT_LE(s.x, 0.12f);
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.x, s.z);
    // The next one comes a wait later.
    h.RunUntil(kArrival + 6);
    EXPECT_EQ(trip.FishCount(), 2);
}

TEST(Fishing, AFishOnTheHookShowsTheCatchControlAndACatchReelsInAndRecasts) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(kCast);
    ASSERT_TRUE(trip.RunUntilHooked(10));
    EXPECT_TRUE(h.log().Contains("釣れる"));
    EXPECT_TRUE(trip.Active("UI/GetFishButton"));
    EXPECT_TRUE(trip.Cue("fade"));
    engine::Entity* fish = h.scene().FindWithTag("catchFish");
    ASSERT_NE(fish, nullptr);
    engine::EntityRef fishRef = fish->ref();

    const double caught = trip.Press("CatchingFish");
    EXPECT_EQ(trip.counter->scoreFish, 1);
    EXPECT_FLOAT_EQ(trip.counter->hp, 40);
    EXPECT_TRUE(h.log().Contains("さかなを1匹手に入れ合計1匹になった"));
    EXPECT_TRUE(h.log().Contains("釣れた"));
    EXPECT_FALSE(fishRef);
    EXPECT_FALSE(trip.Hooked());
    EXPECT_EQ(trip.RodState(), "turiCatch");
    EXPECT_EQ(trip.FloatSprite(), "sprite:float_fish");
    h.Frame();
    EXPECT_FALSE(trip.Active("UI/GetFishButton"));
    EXPECT_FALSE(trip.Cue("fade"));

    // Reeled in after 1 s, the empty line for 1 s, then the recast.
    h.RunUntil(caught + 1);
    EXPECT_EQ(trip.FloatSprite(), "sprite:float_empty");
    EXPECT_NEAR(h.Find("Uki")->transform().position().x, 10.5, 1e-5);
    h.RunUntil(caught + 2 - kFrameStep);
    EXPECT_EQ(trip.RodState(), "turiCatch");
    h.Frame();
    EXPECT_EQ(trip.RodState(), "turiThrow");
    EXPECT_EQ(trip.FloatSprite(), "sprite:float_bob");
}

TEST(Fishing, CatchIsRefusedAtStaminaEqualToTheCostAndTheFishStaysOnTheHook) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(kCast + 0.5);
    engine::Entity* fish = trip.RestingFishAtHook();
    h.Frame();
    ASSERT_TRUE(trip.Hooked());
    trip.counter->hp = 10;  // the catch costs 10

    trip.Press("CatchingFish");
    EXPECT_FLOAT_EQ(trip.counter->hp, 10);
    EXPECT_EQ(trip.counter->scoreFish, 0);
    EXPECT_TRUE(trip.Cue("moya"));
    EXPECT_EQ(fish->tag(), "catchFish");
    EXPECT_TRUE(trip.Active("UI/GetFishButton"));

    trip.counter->hp = 10.5f;
    trip.Press("CatchingFish");
    EXPECT_EQ(trip.counter->scoreFish, 1);
    EXPECT_FLOAT_EQ(trip.counter->hp, 0.5f);
}

TEST(Fishing, TwoFishOnTheHookAreBothTakenByOnePressForOneCatchesWorth) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(kCast + 0.5);
    engine::EntityRef first = trip.RestingFishAtHook()->ref();
    engine::EntityRef second = trip.RestingFishAtHook()->ref();
    h.Frame();
    EXPECT_EQ(h.log().Count("釣れる"), 2);

    trip.Press("CatchingFish");
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(trip.counter->scoreFish, 1);
    EXPECT_FLOAT_EQ(trip.counter->hp, 40);
    EXPECT_EQ(h.log().Count("釣れた"), 2);
    h.Seconds(2);
    EXPECT_EQ(trip.RodState(), "turiThrow");
    EXPECT_TRUE(trip.Active("Uki"));
}

TEST(Fishing, AFishThatGetsAwayFreesItselfAndHidesTheCatchControl) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(kCast + 0.5);
    engine::Entity* fish = trip.RestingFishAtHook();
    h.Frame();
    ASSERT_TRUE(trip.Active("UI/GetFishButton"));
    fish->transform().SetPosition({30, 0, 0});
    h.Frame();
    EXPECT_TRUE(h.log().Contains("逃げられた"));
    EXPECT_EQ(fish->tag(), "Fish");
    EXPECT_FALSE(trip.Hooked());
    EXPECT_FALSE(trip.Active("UI/GetFishButton"));
}

// The controls are ordinary buttons: the stop control ignores presses until it is made usable.
TEST(Fishing, TheCatchAndStopControlsArePressedLikeAnyButton) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(kCast + 0.5);
    trip.RestingFishAtHook();
    h.Frame();
    h.Input(fmt::format("{:.6f} tap UI/GetFishButton", h.now() + kFrameStep));
    h.Frame();
    EXPECT_EQ(trip.counter->scoreFish, 1);

    h.Input(fmt::format("{:.6f} tap UI/StopPanel/StopButton", h.now() + kFrameStep));
    h.Frame();
    EXPECT_FALSE(trip.fishing->stopFishing);
    h.RunUntil(kTripStart + 11);
    h.Input(fmt::format("{:.6f} tap UI/StopPanel/StopButton", h.now() + kFrameStep));
    h.Frame();
    EXPECT_TRUE(trip.fishing->stopFishing);
    EXPECT_FALSE(trip.StopUsable());
}

// The hook keeps one flag, not a count: one fish getting away hides the control for the one still there.
TEST(Fishing, AFishThatGetsAwayHidesTheCatchControlEvenWithAnotherStillOnTheHook) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(kCast + 0.5);
    engine::Entity* leaving = trip.RestingFishAtHook();
    engine::Entity* staying = trip.RestingFishAtHook();
    engine::EntityRef stayingRef = staying->ref();
    h.Frame();
    leaving->transform().SetPosition({30, 0, 0});
    h.Frame();
    EXPECT_EQ(staying->tag(), "catchFish");
    EXPECT_FALSE(trip.Active("UI/GetFishButton"));
    // A press still takes the fish that stayed.
    trip.Press("CatchingFish");
    EXPECT_EQ(trip.counter->scoreFish, 1);
    EXPECT_FALSE(stayingRef);
    EXPECT_TRUE(h.log().Contains("釣れた"));
}

TEST(Fishing, AFishEnteringTheHookAfterAStopIsIgnored) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(12.5);
    trip.Press("ReturnToFire");
    h.log().Clear();
    engine::Entity* fish = trip.RestingFishAtHook();
    h.Seconds(1);
    EXPECT_FALSE(h.log().Contains("釣れる"));
    EXPECT_EQ(fish->tag(), "Fish");
    EXPECT_FALSE(trip.Hooked());
    EXPECT_FALSE(trip.Active("UI/GetFishButton"));
}

TEST(Fishing, SecondTripOfARunSpawnsItsFirstFishTheMomentTheAvatarArrives) {
    Trip trip;
    Harness& h = trip.h;
    trip.StartAt(kTripStart);
    h.RunUntil(12.5);  // fish came at 9 and 12; the spawner now waits for 15
    trip.Press("ReturnToFire");
    // Every fish of the first trip has swum off by then (1 s at the hook, 5 s away).
    constexpr double kSecondStart = 40;
    h.RunUntil(kSecondStart - 1);
    EXPECT_EQ(trip.FishCount(), 0);
    trip.StartAt(kSecondStart);
    h.RunUntil(kSecondStart + 5 - kFrameStep);
    EXPECT_EQ(trip.FishCount(), 0);
    h.Frame();
    EXPECT_TRUE(trip.Active("CMcamera"));
    EXPECT_EQ(trip.FishCount(), 1);
    // Then the ordinary wait.
    h.RunUntil(kSecondStart + 5 + 3 - kFrameStep);
    EXPECT_EQ(trip.FishCount(), 1);
    h.Frame();
    EXPECT_EQ(trip.FishCount(), 2);
}

// A stop while a catch is being reeled in (1 s) or while the empty line shows (the next 1 s) drops the
// recast that catch had pending: the trip still ends with the rod, the float and the catch control hidden
// and the hook ignoring fish.
TEST(Fishing, AStopDuringACatchDropsItsPendingRecast) {
    for (double afterCatch : {0.4, 1.5}) {
        SCOPED_TRACE(afterCatch);
        Trip trip;
        Harness& h = trip.h;
        trip.StartAt(kTripStart);
        h.RunUntil(12.2);
        trip.RestingFishAtHook();
        h.Frame();
        trip.Press("CatchingFish");
        ASSERT_EQ(trip.counter->scoreFish, 1);
        h.RunUntil(h.now() + afterCatch);
        const double stop = trip.Press("ReturnToFire");
        for (double t = stop; t < stop + 10; t += 1) {
            h.RunUntil(t);
            if (t >= stop + 1) {
                EXPECT_FALSE(trip.Active("Turizao")) << "at " << t;
                EXPECT_FALSE(trip.Active("Uki")) << "at " << t;
            }
            EXPECT_FALSE(trip.Active("UI/GetFishButton")) << "at " << t;
            EXPECT_TRUE(trip.fishing->stopFishing) << "at " << t;
        }
    }
}
