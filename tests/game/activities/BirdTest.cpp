// The visiting bird: its flights, and the avatar's visit from the tap to the walk back.
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/activities/Bird.hpp"
#include "tests/game/activities/ActivityDoubles.hpp"
#include "tests/support/Harness.hpp"

using activitytest::TestKaihouLevel;
using activitytest::TestTalkPanel;

namespace {

// A fresh world for each test, with the bird looked up and one frame already run, so tests start
// from a settled scene.
struct BirdScene {
    engine::test::Harness h{activitytest::RegisterTypes};
    game::Bird* bird = nullptr;

    BirdScene() {
        EXPECT_TRUE(h.LoadFile(engine::test::FixturePath("game/activities/fixtures/bird.json")));
        bird = h.Get<game::Bird>("Bird");
        h.Frame();
    }
    engine::Vector3 Where(const char* path) { return h.Find(path)->transform().position(); }
    engine::Animator& Avatar() { return *h.Get<engine::Animator>("Player/Visual"); }
    int Opened() { return h.Get<TestTalkPanel>("TalkPanel")->opened; }
    // Flies the bird in and lets it land.
    void Perch() {
        bird->ComeBird();
        // Matches the five-second flight in, at the end of which the bird counts as landed.
        h.Seconds(5);
    }
};

// Compares by distance, so one tolerance covers all three axes together.
void ExpectAt(engine::Vector3 got, engine::Vector3 want) { EXPECT_NEAR(engine::Distance(got, want), 0, 1e-4); }

}  // namespace

TEST(Bird, StartsAwayAndOutOfReach) {
    BirdScene s;
    EXPECT_FALSE(s.bird->birdIsHere);
    EXPECT_FALSE(s.bird->birdTalkingNow);
    EXPECT_FALSE(s.h.Find("Bird/Visual")->activeSelf());
    EXPECT_FALSE(s.h.Find("FadePanel")->activeSelf());
}

// Checks each flight just before its end and at its end, to pin the moment the state changes: 5 s
// for arriving, 8 s for leaving.
TEST(Bird, FlightsTurnTheColliderOffUntilTheBirdHasLandedOrLeft) {
    BirdScene s;
    auto* collider = s.h.Get<engine::BoxCollider>("Bird");
    auto* wings = s.h.Get<engine::Animator>("Bird/Visual");
    const double t0 = s.h.now();
    s.bird->ComeBird();
    EXPECT_TRUE(s.h.Find("Bird/Visual")->activeSelf());
    EXPECT_FALSE(collider->enabled());
    s.h.RunUntil(t0 + 2.5);
    EXPECT_TRUE(wings->GetBool("isFlying"));
    EXPECT_GT(s.Where("Bird").y, 1.5f);  // on the arc: the line itself is at y 2.5 halfway
    s.h.RunUntil(t0 + 5 - 1.0 / 30);
    EXPECT_FALSE(s.bird->birdIsHere);
    EXPECT_FALSE(collider->enabled());
    s.h.RunUntil(t0 + 5);
    EXPECT_TRUE(s.bird->birdIsHere);
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(wings->GetBool("isFlying"));
    ExpectAt(s.Where("Bird"), {3, 0, 3});

    const double t1 = s.h.now();
    s.bird->GoneBird();
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(wings->GetBool("isFlying"));
    s.h.RunUntil(t1 + 8 - 1.0 / 30);
    // The bird still counts as here during the flight away; only its collider is off, so
    // birdIsHere alone does not mean it can be tapped.
    EXPECT_TRUE(s.bird->birdIsHere);
    s.h.RunUntil(t1 + 8);
    EXPECT_FALSE(s.bird->birdIsHere);
    EXPECT_FALSE(s.h.Find("Bird/Visual")->activeSelf());
    // The position is checked one frame after the departure ends, when the bird is back at its far
    // starting place.
    s.h.Frame();
    ExpectAt(s.Where("Bird"), {10, 5, 0});
}

TEST(Bird, AVisitStartsFromStoryLevelFour) {
    // Level 3 is just below the threshold, 4 is on it and 5 is above it.
    for (int level : {3, 4, 5}) {
        SCOPED_TRACE(level);
        BirdScene s;
        s.h.Get<TestKaihouLevel>("Levels")->storyLv = level;
        s.Perch();
        s.bird->Clicked();
        // Expected at every level, including 3: the tap is noticed even when no visit follows.
        EXPECT_TRUE(s.h.log().Contains("鳥をクリックしたよ"));
        bool visits = level >= 4;
        EXPECT_EQ(s.bird->birdTalkingNow, visits);
        EXPECT_EQ(s.h.Find("FadePanel")->activeSelf(), visits);
        // Longer than the whole walk of two 2 s legs, so the panel has had time to open and the
        // avatar to arrive.
        s.h.Seconds(4.5);
        EXPECT_EQ(s.Opened(), visits ? 1 : 0);
        // A visit ends one unit short of the bird's perch at x 3; without one the avatar has not
        // left the origin.
        ExpectAt(s.Where("Player"), visits ? engine::Vector3{2, 0, 3} : engine::Vector3{0, 0, 0});
        // The tap punch has settled the bird back on its perch.
        ExpectAt(s.Where("Bird"), {3, 0, 3});
    }
}

// Follows the avatar along z to (0, 0, 3), then along x to (2, 0, 3), and back through the same
// corner. The animator's X and Y floats are checked as the legs change.
TEST(Bird, TheVisitWalksThereInTwoLegsAndBackTheSameWay) {
    BirdScene s;
    s.Perch();
    // Called between frames, as a tap's handler runs: the legs count from the last frame's time.
    const double t0 = s.h.now();
    s.bird->Clicked();
    EXPECT_EQ(s.Avatar().GetFloat("Y"), 1.0f);
    EXPECT_TRUE(s.Avatar().GetBool("isWalking"));
    s.h.RunUntil(t0 + 1);
    ExpectAt(s.Where("Player"), {0, 0, 1.5f});  // linear: halfway after half the leg
    s.h.RunUntil(t0 + 2);
    ExpectAt(s.Where("Player"), {0, 0, 3});
    EXPECT_TRUE(s.h.Find("TalkCamera")->activeSelf());
    EXPECT_EQ(s.Avatar().GetFloat("X"), 1.0f);
    EXPECT_EQ(s.Avatar().GetFloat("Y"), 0.0f);
    // Just before arrival the panel must still be closed, so its opening is tied to the end of the
    // second leg.
    s.h.RunUntil(t0 + 4 - 1.0 / 30);
    EXPECT_EQ(s.Opened(), 0);
    s.h.RunUntil(t0 + 4);
    ExpectAt(s.Where("Player"), {2, 0, 3});
    EXPECT_FALSE(s.Avatar().GetBool("isWalking"));
    EXPECT_EQ(s.Opened(), 1);
    EXPECT_TRUE(s.bird->birdTalkingNow);

    const double t1 = s.h.now();
    // Invoked by its registered name, so the test also fails if the operation is no longer
    // registered under it.
    s.h.runtime().types().Invoke(*s.bird, "FromBird2", engine::Arg::None());  // the close control's binding
    EXPECT_FALSE(s.h.Find("TalkCamera")->activeSelf());
    EXPECT_EQ(s.Avatar().GetFloat("X"), -1.0f);
    s.h.RunUntil(t1 + 2);
    ExpectAt(s.Where("Player"), {0, 0, 3});
    EXPECT_EQ(s.Avatar().GetFloat("Y"), -1.0f);
    EXPECT_EQ(s.Avatar().GetFloat("X"), 1.0f);
    // At the corner the visit is still going on: the talking flag and the fade panel must last
    // until the avatar is home at t1 + 4.
    EXPECT_TRUE(s.bird->birdTalkingNow);
    EXPECT_TRUE(s.h.Find("FadePanel")->activeSelf());
    s.h.RunUntil(t1 + 4);
    ExpectAt(s.Where("Player"), {0, 0, 0});
    EXPECT_FALSE(s.bird->birdTalkingNow);
    EXPECT_FALSE(s.h.Find("FadePanel")->activeSelf());
    EXPECT_FALSE(s.Avatar().GetBool("isWalking"));
    EXPECT_EQ(s.Avatar().GetFloat("Y"), 0.0f);
}

TEST(Bird, TheTalkPanelOpensOnArrivalOnceAnotherPopUpHasStoppedMoving) {
    BirdScene s;
    s.Perch();
    const double t0 = s.h.now();
    s.bird->Clicked();
    // A static shared by all pop-ups, and so by later tests in this process; it is set back to
    // false below.
    game::UIOpenClose::UIMovingNow = true;  // another pop-up is sliding when the avatar arrives
    // One second past the arrival at t0 + 4, so the opening is already due.
    s.h.RunUntil(t0 + 5);
    // The test panel does not count openings while the flag is set, so this alone cannot tell a
    // waiting visit from a lost opening; the next frame does.
    EXPECT_EQ(s.Opened(), 0);
    game::UIOpenClose::UIMovingNow = false;
    s.h.Frame();
    EXPECT_EQ(s.Opened(), 1);
    // A further second shows that the panel is opened once and not again on later frames.
    s.h.Seconds(1);
    EXPECT_EQ(s.Opened(), 1);
}
