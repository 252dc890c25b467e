// The nut plants: growth after rain, harvests for stamina, the regrow rest and stages restored at start.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/core/Counter.hpp"
#include "game/sky/MatColorController.hpp"
#include "tests/game/activities/ActivityDoubles.hpp"
#include "tests/game/sky/SkyFixture.hpp"
#include "tests/support/Harness.hpp"

namespace {

// Runs the plants on the harness clock through their cycle of bud, flower, fruit, harvest and
// rest. Garden builds the scene, and Flag() raises the sky controller's kinomiFlag by hand to
// start the budding; the last test lets the sky's own day cycle raise it. growLv holds the stage
// from 0 (empty) to 3 (fruit), growingNow marks a plant that can't start a new cycle, and
// canGetKinomi opens the harvest, which is paid from the Counter's hp. Changes are checked at
// their deadline and kFrame before it, so one that comes a frame early or late fails.
constexpr double kFrame = 1.0 / 30;

struct Garden {
    engine::test::Harness h{activitytest::RegisterTypes};
    game::Kinomi* plant = nullptr;
    game::Counter* counter = nullptr;

    // `beforeStart` runs after the scene loads and before the first frame, where saved values arrive.
    explicit Garden(const std::function<void(Garden&)>& beforeStart = {}) {
        // The sprites are in the resources before the scene loads. Each carries its own key as its
        // name, which is how Shown() tells the stages apart.
        for (const char* name : {"kinomi_mu", "kinomi_tubomi", "kinomi_flower", "kinomi_mi"})
            h.runtime().resources().Add("sprite", name, std::make_shared<engine::Sprite>(name, 64, 64));
        EXPECT_TRUE(h.LoadFile(engine::test::FixturePath("game/activities/fixtures/kinomi.json")));
        plant = h.Get<game::Kinomi>("Plant1");
        counter = h.Get<game::Counter>("Counter");
        if (beforeStart) beforeStart(*this);
        h.Frame();
    }
    void Flag(bool up) { h.Get<game::SkyColor::MatColorController>("Sky")->kinomiFlag = up; }
    std::string Shown(const char* plantName = "Plant1") {
        auto* sprite = h.Get<engine::SpriteRenderer>(plantName)->sprite.get();
        return sprite ? sprite->name() : "";
    }
    float Scale() { return h.Find("Plant1")->transform().localScale().x; }
    float Alpha() { return h.Get<engine::SpriteRenderer>("Plant1")->alpha(); }
    // Grows every plant to fruit and takes the flag down again.
    void Ripen() {
        // One frame with the flag up starts the cycle. It has to come down again, or the plant
        // would bud anew once its rest after a harvest is over.
        Flag(true);
        h.Frame();
        Flag(false);
        h.Seconds(31);
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(plant->canGetKinomi);
    }
};

}  // namespace

TEST(Kinomi, ABudBecomesFruitThirtyOneSecondsLaterOnItsOwnTimers) {
    Garden g;
    g.h.Seconds(2);
    EXPECT_EQ(g.plant->growLv, 0);  // no rain, no growth
    g.Flag(true);
    g.h.Frame();
    const double bud = g.h.now();
    EXPECT_EQ(g.h.log().Count("きのみがなるよ"), 3);  // one for each plant
    EXPECT_EQ(g.Shown(), "kinomi_tubomi");
    EXPECT_EQ(g.plant->growLv, 1);
    EXPECT_TRUE(g.plant->growingNow);
    EXPECT_FLOAT_EQ(g.Scale(), 1.5f);
    g.Flag(false);  // the chain no longer looks at the flag
    g.h.RunUntil(bud + 0.5);
    EXPECT_FLOAT_EQ(g.Scale(), 1.0f);
    // The bud lasts 10.5 s and the flower 20.5 s, which makes 31 s from bud to fruit.
    g.h.RunUntil(bud + 10.5 - kFrame);
    EXPECT_EQ(g.plant->growLv, 1);
    g.h.RunUntil(bud + 10.5);
    EXPECT_EQ(g.Shown(), "kinomi_flower");
    EXPECT_EQ(g.plant->growLv, 2);
    g.h.RunUntil(bud + 31 - kFrame);
    EXPECT_EQ(g.plant->growLv, 2);
    EXPECT_FALSE(g.plant->canGetKinomi);
    g.h.RunUntil(bud + 31);
    EXPECT_EQ(g.Shown(), "kinomi_mi");
    EXPECT_EQ(g.plant->growLv, 3);
    EXPECT_TRUE(g.plant->canGetKinomi);  // at once, before its pop has begun
    g.h.Frame();
    EXPECT_GT(g.Scale(), 1.4f);
    g.h.Seconds(60);
    EXPECT_EQ(g.h.log().Count("きのみがなるよ"), 3);
}

TEST(Kinomi, ATapOnAnUnripePlantOnlyPunchesIt) {
    Garden g;
    g.plant->Clicked();
    EXPECT_TRUE(g.h.log().Contains("きのみエリアをクリックしたよ"));
    // Three frames are 0.1 s, inside the punch. By 0.4 s the plant must be back exactly, with no
    // tolerance, so a tap leaves no offset behind.
    g.h.Frame(3);
    EXPECT_NE(g.h.Find("Plant1")->transform().localPosition(), (engine::Vector3{-1, 0, 0}));
    g.h.Seconds(0.3);
    EXPECT_EQ(g.h.Find("Plant1")->transform().localPosition(), (engine::Vector3{-1, 0, 0}));
    EXPECT_FLOAT_EQ(g.counter->hp, 100);
    EXPECT_EQ(g.counter->scoreKinomi, 0);
}

TEST(Kinomi, AHarvestNeedsStaminaAboveItsCost) {
    struct Case {
        float hp;
        bool harvested;
    };
    // The cost is 10 and stamina must exceed it: 10 and 9 are refused, 10.5 pays and leaves 0.5.
    for (Case c : {Case{10, false}, Case{9, false}, Case{10.5f, true}}) {
        SCOPED_TRACE(c.hp);
        Garden g;
        g.Ripen();
        g.counter->hp = c.hp;
        g.counter->maxHp = c.hp;
        g.plant->Clicked();
        g.h.Frame(3);
        if (c.harvested) {
            EXPECT_FLOAT_EQ(g.counter->hp, c.hp - 10);
            EXPECT_EQ(g.counter->scoreKinomi, 1);
        } else {
            EXPECT_FLOAT_EQ(g.counter->hp, c.hp);
            EXPECT_EQ(g.counter->scoreKinomi, 0);
            EXPECT_TRUE(g.plant->canGetKinomi);  // the fruit stays
            // The gauges shake instead.
            EXPECT_NE(g.h.Find("Gauge1")->transform().localPosition(), engine::Vector3{});
        }
        g.h.Seconds(1);
        EXPECT_EQ(g.plant->growLv, c.harvested ? 0 : 3);
    }
}

TEST(Kinomi, ASecondTapDuringTheHarvestHarvestsAgain) {
    Garden g;
    g.Ripen();
    const double first = g.h.now();
    g.plant->Clicked();
    // 0.2 s falls inside the 0.5 s harvest, during which canGetKinomi is still true, so the next
    // tap is paid for and counted as well: 100 - 2 x 10 = 80 stamina and a score of 2.
    g.h.Seconds(0.2);
    g.plant->Clicked();
    EXPECT_FLOAT_EQ(g.counter->hp, 80);
    EXPECT_EQ(g.counter->scoreKinomi, 2);
    g.h.RunUntil(first + 0.5 - kFrame);
    EXPECT_TRUE(g.plant->canGetKinomi);
    EXPECT_LT(g.Alpha(), 0.2f);
    // The emptying is timed from the first tap; the second does not put it off to 0.7 s.
    g.h.RunUntil(first + 0.5);
    EXPECT_FALSE(g.plant->canGetKinomi);
    EXPECT_EQ(g.plant->growLv, 0);
    EXPECT_EQ(g.Shown(), "kinomi_mu");
    g.h.Seconds(1);
    EXPECT_FLOAT_EQ(g.Alpha(), 1.0f);
    g.plant->Clicked();  // empty now: nothing more to pick
    EXPECT_EQ(g.counter->scoreKinomi, 2);
}

TEST(Kinomi, AfterAHarvestThePlantRestsTwentySecondsEvenInRain) {
    Garden g;
    g.Ripen();
    g.plant->Clicked();
    g.h.Seconds(0.5);
    const double emptied = g.h.now();
    ASSERT_EQ(g.plant->growLv, 0);
    g.Flag(true);
    g.h.RunUntil(emptied + 20 - kFrame);
    // growingNow covers the rest as well as the growth, and while it is true the raised flag
    // starts no bud. It falls at 20 s, and the bud follows one frame later.
    EXPECT_TRUE(g.plant->growingNow);
    EXPECT_EQ(g.plant->growLv, 0);
    g.h.RunUntil(emptied + 20);
    EXPECT_FALSE(g.plant->growingNow);
    g.h.Frame();
    EXPECT_EQ(g.plant->growLv, 1);
    EXPECT_EQ(g.Shown(), "kinomi_tubomi");
}

TEST(Kinomi, AHarvestedPlantStaysEmptyWhileNoRainFalls) {
    Garden g;
    g.Ripen();
    g.plant->Clicked();
    g.h.Seconds(60);
    EXPECT_EQ(g.plant->growLv, 0);
    EXPECT_FALSE(g.plant->growingNow);
}

TEST(Kinomi, SavedStagesAreReenteredAtStartWithoutASecondBud) {
    struct Case {
        int saved;
        const char* shown;
        double ripeAfter;  // seconds from start; < 0: never without rain
        int budLines;
    };
    // A restored stage serves its full time from the start: 31 s for a bud, 31 - 10.5 = 20.5 s for
    // a flower, none for fruit. Of these only the bud logs its line again. A value outside 1 to 3,
    // such as 7, shows the empty plant and is itself left unchanged.
    const Case cases[] = {
        {1, "kinomi_tubomi", 31, 1},
        {2, "kinomi_flower", 20.5, 0},
        {3, "kinomi_mi", 0, 0},
        {0, "kinomi_mu", -1, 0},
        {7, "kinomi_mu", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Garden g([&](Garden& garden) { garden.plant->growLv = c.saved; });
        EXPECT_EQ(g.Shown(), c.shown);
        EXPECT_EQ(g.plant->growingNow, c.saved >= 1 && c.saved <= 3);
        if (c.saved >= 1 && c.saved <= 3) {
            EXPECT_FLOAT_EQ(g.Scale(), 1.5f);
        }
        EXPECT_EQ(g.plant->canGetKinomi, c.ripeAfter == 0);
        // The flag rising over a restored stage starts no second cycle on it.
        if (c.saved >= 1 && c.saved <= 3) g.Flag(true);
        if (c.ripeAfter > 0) {
            g.h.RunUntil(c.ripeAfter - kFrame);
            EXPECT_FALSE(g.plant->canGetKinomi);
            g.h.RunUntil(c.ripeAfter);
            EXPECT_TRUE(g.plant->canGetKinomi);
        }
        g.h.Seconds(2);
        // The raised flag makes the fixture's other two plants bud, which adds 2 lines: a saved 1
        // gives 1 + 2 = 3, a saved 2 or 3 gives 2, and 0 or 7 gives none, as the flag stayed down.
        EXPECT_EQ(g.h.log().Count("きのみがなるよ"), c.budLines + (c.saved >= 1 && c.saved <= 3 ? 2 : 0));
        if (c.ripeAfter < 0) {  // untouched until a cycle starts
            EXPECT_EQ(g.plant->growLv, c.saved);
        }
    }
}

TEST(Kinomi, TheDayAfterRainThePlantsBud) {
    // The sky fixture's 10 s cycle with a rain start at the first day end (8 s) and its end at the second
    // (18 s), which raises the flag.
    skytest::SceneText scene("game/sky/fixtures/sky.json");
    scene.Set("Sky", "MatColorController", "minValue", 0).Set("Sky", "MatColorController", "maxValue", 1);
    scene.AddEntity(R"({"name": "Counter", "components": [{"type": "Counter", "fields": {"hpTime": 0}}]})");
    scene.AddEntity(R"({"name": "Plant", "components": [{"type": "SpriteRenderer"},
        {"type": "Kinomi", "fields": {"matColorController": "@Sky", "counter": "@Counter", "needHp": 10}}]})");
    auto h = skytest::Load(scene);
    auto* plant = h->Get<game::Kinomi>("Plant");
    h->RunUntil(18.0);
    EXPECT_EQ(plant->growLv, 0);  // the rain day itself grows nothing
    EXPECT_FALSE(h->log().Contains("きのみがなるよ"));
    h->Frame();
    EXPECT_EQ(plant->growLv, 1);
    // The 31 s run from the bud, one frame after the flag rose at 18 s, so the fruit is due at
    // about 49.03 s.
    h->RunUntil(18.0 + kFrame + 31);
    EXPECT_TRUE(plant->canGetKinomi);
}
