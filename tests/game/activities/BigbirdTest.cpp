// Feeding the big bird: the walk over, the nuts spent on arrival, the walk back and the bird going away.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "game/activities/Bigbird.hpp"
#include "game/core/Counter.hpp"
#include "tests/game/activities/ActivityFixture.hpp"

using activitytest::CallNextFrame;
using engine::test::Harness;
using engine::test::kFrameStep;

namespace {

// A fresh scene for each test, so nuts spent in one do not carry into the next. The counter points
// into the harness's scene and is valid only as long as the harness is.
struct BirdScene {
    Harness h{game::RegisterAllTypes, activitytest::Config()};
    game::Counter* counter = nullptr;

    BirdScene() {
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and a
        // constructor cannot do that.
        EXPECT_TRUE(h.LoadFile(activitytest::Fixture("bigbird.json")));
        counter = h.Get<game::Counter>("Game/Counter");
        h.Frame();
    }
    double Tap() { return CallNextFrame(h, "Bigbird", "Bigbird.Clicked"); }
    bool Active(const char* path) { return h.Find(path)->activeSelf(); }
    engine::Vector3 Position(const char* path) { return h.Find(path)->transform().position(); }
};

}  // namespace

TEST(Bigbird, ShowsAtItsNormalSizeOncePresent) {
    BirdScene s;
    EXPECT_FLOAT_EQ(s.h.Find("Bigbird")->transform().localScale().x, 0.1f);
    EXPECT_FALSE(s.Active("UI/FadePanel"));
}

// Counted from the tap: the walk over ends at 4 s, the nut is at the bird by 5.5 and shrunk to
// nothing by 6.5, the walk back is under way at 8.5 and done by 12.5, and the bird is gone at
// 13.5.
TEST(Bigbird, AFeedingTakesThirteenAndAHalfSecondsAndSpendsTheNutsOnArrival) {
    BirdScene s;
    Harness& h = s.h;
    h.Seconds(1);
    const double tap = s.Tap();
    EXPECT_TRUE(h.log().Contains("デカイトリをクリックしたよ"));
    EXPECT_TRUE(s.Active("UI/FadePanel"));
    auto* avatar = h.Get<engine::Animator>("Player/Visual");
    EXPECT_FLOAT_EQ(avatar->GetFloat("Y"), 1);
    EXPECT_TRUE(avatar->GetBool("isWalking"));

    // Stopping one frame short and then stepping once pins the payment to the arrival frame
    // itself, not merely to some time before it.
    h.RunUntil(tap + 4 - kFrameStep);
    EXPECT_EQ(s.counter->scoreKinomi, 3);  // not at the tap
    EXPECT_FALSE(s.Active("KinomiObj"));
    h.Frame();
    EXPECT_EQ(s.counter->scoreKinomi, 0);  // exactly the price: none left
    EXPECT_NEAR(s.Position("Player").x, 5, 1e-5);
    EXPECT_TRUE(s.Active("KinomiObj"));
    EXPECT_EQ(h.Get<engine::Animator>("Bigbird")->GetCurrentStateName(), "bigbird_eat");
    EXPECT_FALSE(avatar->GetBool("isWalking"));

    // The nut lands at the bird and shrinks away.
    h.RunUntil(tap + 5.5);
    EXPECT_NEAR(s.Position("KinomiObj").x, 6, 1e-5);
    h.RunUntil(tap + 6.5);
    EXPECT_FLOAT_EQ(h.Find("KinomiObj")->transform().localScale().x, 0);

    h.RunUntil(tap + 8.5);
    // Y was 1 on the way over; -1 turns the avatar round for the way back.
    EXPECT_FLOAT_EQ(avatar->GetFloat("Y"), -1);
    EXPECT_TRUE(avatar->GetBool("isWalking"));

    h.RunUntil(tap + 12.5);
    EXPECT_NEAR(s.Position("Player").x, 0, 1e-5);
    EXPECT_FLOAT_EQ(avatar->GetFloat("X"), 1);
    EXPECT_FLOAT_EQ(avatar->GetFloat("Y"), 0);
    h.Frame();  // the nut's put-back takes 0 s, from the next tween step
    EXPECT_FALSE(s.Active("KinomiObj"));
    EXPECT_NEAR(s.Position("KinomiObj").x, 0.5, 1e-5);
    EXPECT_FLOAT_EQ(h.Find("KinomiObj")->transform().localScale().x, 0.1f);

    // The same one-frame bracket: bird and panel must both last until this frame and both go in
    // the next.
    h.RunUntil(tap + 13.5 - kFrameStep);
    EXPECT_TRUE(s.Active("Bigbird"));
    EXPECT_TRUE(s.Active("UI/FadePanel"));
    h.Frame();
    EXPECT_FALSE(s.Active("Bigbird"));
    EXPECT_FALSE(s.Active("UI/FadePanel"));
    EXPECT_FLOAT_EQ(h.Find("Bigbird")->transform().localScale().x, 0);
}

TEST(Bigbird, TooFewNutsGivesOnlyThePunch) {
    BirdScene s;
    Harness& h = s.h;
    // One short of the price of 3.
    s.counter->scoreKinomi = 2;
    s.Tap();
    EXPECT_TRUE(h.log().Contains("デカイトリをクリックしたよ"));
    EXPECT_FALSE(s.Active("UI/FadePanel"));
    float highest = 0;
    for (int i = 0; i < 9; ++i) {
        h.Frame();
        highest = std::max(highest, s.Position("Bigbird").y);
    }
    EXPECT_GT(highest, 0);  // the punch (sampled once a frame, so only a little of it shows)
    // Longer than the 4 s walk, so a feeding started by mistake would have moved the player to x =
    // 5 by now.
    h.Seconds(5);
    EXPECT_NEAR(s.Position("Bigbird").y, 0, 1e-6);
    EXPECT_NEAR(s.Position("Player").x, 0, 1e-6);
    EXPECT_EQ(s.counter->scoreKinomi, 2);
    EXPECT_TRUE(s.Active("Bigbird"));
}

// The tap finds 3 nuts and starts the feeding, but only 1 is left when the player arrives at 4 s.
// The count must stay at 1, neither going negative nor dropping to zero, and the sequence must
// still reach its end so that the fade panel does not stay up.
TEST(Bigbird, NutsSpentElsewhereDuringTheWalkLeaveTheFeedingToPlayOutForFree) {
    BirdScene s;
    Harness& h = s.h;
    const double tap = s.Tap();
    h.RunUntil(tap + 2);
    s.counter->scoreKinomi = 1;
    h.RunUntil(tap + 13.5);
    EXPECT_EQ(s.counter->scoreKinomi, 1);
    EXPECT_FALSE(s.Active("Bigbird"));
    EXPECT_FALSE(s.Active("UI/FadePanel"));
}
