// Cooking a fish in the pot: the refusals, the meal's timeline and the stamina refill.
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "game/activities/Nabe.hpp"
#include "game/core/Counter.hpp"
#include "tests/game/activities/ActivityFixture.hpp"

using activitytest::CallNextFrame;
using engine::test::Harness;
using engine::test::kFrameStep;

namespace {

// Each test loads the pot's scene, taps the pot through a named call and steps the game to set
// offsets from that tap, reading the counter, panel, fish and avatar there. A refused tap leaves
// stamina and fish unchanged. An accepted one pays and raises the panel at once, starts the walk
// at 4.5 s, eats and refills from 6.5 s, walks back from 9.5 s and drops the panel at 11.5 s. The
// counter and avatar pointers belong to the harness's scene and must not outlive it.
struct PotScene {
    Harness h{game::RegisterAllTypes, activitytest::Config()};
    game::Counter* counter = nullptr;
    engine::Animator* avatar = nullptr;

    PotScene() {
        EXPECT_TRUE(h.LoadFile(activitytest::Fixture("nabe.json")));
        counter = h.Get<game::Counter>("Game/Counter");
        avatar = h.Get<engine::Animator>("Player/Visual");
        h.Frame();
    }
    double Tap() { return CallNextFrame(h, "Nabe", "Nabe.Clicked"); }
    bool Active(const char* path) { return h.Find(path)->activeSelf(); }
};

}  // namespace

TEST(Nabe, FullStaminaOrTooFewFishGiveOnlyThePunch) {
    struct Case {
        float hp;
        int fish;
    };
    // Stamina at 100 and just above it is refused even with enough fish; the last case has room
    // for stamina but is one fish short of the price of two.
    for (Case c : {Case{100, 2}, Case{100.5f, 5}, Case{50, 1}}) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << ", fish " << c.fish);
        PotScene s;
        s.counter->hp = c.hp;
        s.counter->scoreFish = c.fish;
        s.Tap();
        EXPECT_TRUE(s.h.log().Contains("鍋をクリックしたよ"));
        // Twelve seconds outlast the whole 11.5 s meal, so a meal that began late would still
        // leave its traces in the checks below.
        s.h.Seconds(12);
        EXPECT_FALSE(s.Active("UI/FadePanel"));
        EXPECT_FALSE(s.Active("FishObj"));
        EXPECT_EQ(s.counter->scoreFish, c.fish);
        EXPECT_FLOAT_EQ(s.counter->hp, c.hp);
        EXPECT_FALSE(s.h.log().Contains("体力全回復！"));
        EXPECT_FALSE(s.avatar->GetBool("isSmiling"));
        EXPECT_NE(s.avatar->GetCurrentStateName(), "eat");
        EXPECT_NEAR(s.h.Find("Nabe")->transform().position().y, 1, 1e-6);  // the punch is over
    }
}

TEST(Nabe, AMealSpendsTheFishWalksOverEatsRefillsAndWalksBack) {
    PotScene s;
    Harness& h = s.h;
    const double tap = s.Tap();
    EXPECT_TRUE(s.Active("UI/FadePanel"));
    EXPECT_EQ(s.counter->scoreFish, 0);  // exactly the price: none left
    EXPECT_TRUE(s.Active("FishObj"));
    auto* avatar = s.avatar;
    EXPECT_TRUE(avatar->GetBool("isSmiling"));

    // The fish jumps up, then shrinks into the pot's opening.
    h.RunUntil(tap + 1.5);
    EXPECT_NEAR(h.Find("FishObj")->transform().position().x, 2, 1e-5);
    h.RunUntil(tap + 2.5);
    EXPECT_NEAR(h.Find("FishObj")->transform().position().y, 1.2, 1e-5);
    EXPECT_FLOAT_EQ(h.Find("FishObj")->transform().localScale().x, 0);

    // Stopping one frame short and then stepping once pins the change to a single frame: still
    // smiling before 4.5 s, walking at it.
    h.RunUntil(tap + 4.5 - kFrameStep);
    EXPECT_TRUE(avatar->GetBool("isSmiling"));
    h.Frame();
    EXPECT_FALSE(avatar->GetBool("isSmiling"));
    EXPECT_FLOAT_EQ(avatar->GetFloat("X"), 1);
    EXPECT_TRUE(avatar->GetBool("isWalking"));

    h.RunUntil(tap + 6.5 - kFrameStep);
    EXPECT_FALSE(h.log().Contains("体力全回復！"));
    EXPECT_FLOAT_EQ(s.counter->hp, 50);
    h.Frame();
    EXPECT_TRUE(h.log().Contains("体力全回復！"));
    EXPECT_EQ(avatar->GetCurrentStateName(), "eat");
    EXPECT_NEAR(h.Find("Player")->transform().position().x, 3, 1e-5);
    EXPECT_FALSE(avatar->GetBool("isWalking"));
    // One point a frame, the first at once: 30 a second.
    EXPECT_FLOAT_EQ(s.counter->hp, 51);
    h.Seconds(1);
    // 51 after the first step plus 30 frames of one point each.
    EXPECT_FLOAT_EQ(s.counter->hp, 81);
    h.Frame();
    EXPECT_FALSE(s.Active("FishObj"));  // put back at once, then hidden
    EXPECT_NEAR(h.Find("FishObj")->transform().position().x, 1, 1e-5);
    EXPECT_FLOAT_EQ(h.Find("FishObj")->transform().localScale().x, 0.1f);
    h.Seconds(2);
    EXPECT_FLOAT_EQ(s.counter->hp, 100);

    // The waits since 6.5 s add up to 3 s and one frame, so the walk back has just begun here.
    h.RunUntil(tap + 9.5);
    EXPECT_FLOAT_EQ(avatar->GetFloat("X"), -1);
    EXPECT_TRUE(avatar->GetBool("isWalking"));
    h.RunUntil(tap + 11.5 - kFrameStep);
    EXPECT_TRUE(s.Active("UI/FadePanel"));
    h.Frame();
    EXPECT_FALSE(s.Active("UI/FadePanel"));
    EXPECT_NEAR(h.Find("Player")->transform().position().x, 0, 1e-5);
    EXPECT_FLOAT_EQ(avatar->GetFloat("X"), 1);
    EXPECT_FALSE(avatar->GetBool("isWalking"));
    EXPECT_FLOAT_EQ(s.counter->hp, 100);
}

TEST(Nabe, OneRefillStepFromNinetyNineAndAHalfLeavesAHundredAndAHalf) {
    PotScene s;
    s.counter->hp = 99.5f;
    const double tap = s.Tap();
    s.h.RunUntil(tap + 8);
    // The refill tests stamina before a step and does not trim the result: 99.5 is below 100, so
    // one whole point is added, and 100.5 then ends it.
    EXPECT_FLOAT_EQ(s.counter->hp, 100.5f);
}

TEST(Nabe, ARefillLongerThanTheMealRunsOnDuringTheWalkBack) {
    PotScene s;
    s.counter->hp = 0;
    const double tap = s.Tap();
    s.h.RunUntil(tap + 9.5);  // Back: 91 frames of refill so far
    EXPECT_FLOAT_EQ(s.counter->hp, 91);
    EXPECT_TRUE(s.avatar->GetBool("isWalking"));
    // Nine more points are needed and half a second has 15 frames, so the refill finishes during
    // the walk and stops at exactly 100.
    s.h.Seconds(0.5);
    EXPECT_FLOAT_EQ(s.counter->hp, 100);
}
