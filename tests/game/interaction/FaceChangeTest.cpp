// The resting avatar through whole frames: sitting after its idle time, sleeping only on its pillow,
// sitting straight after a marshmallow, standing up on any press, and the touch lock of its clips.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/anim/Animator.hpp"
#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::test::Harness;
using engine::test::kFrameStep;

engine::RuntimeConfig FixtureContent() {
    engine::RuntimeConfig config;
    config.contentDir = engine::test::FixturePath("game/interaction/fixtures");
    return config;
}

struct AvatarFixture : ::testing::Test {
    Harness h{game::RegisterAllTypes, FixtureContent()};
    engine::Animator* animator = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.LoadFile("avatar"));
        animator = h.Get<engine::Animator>("Game/Avatar");
        ASSERT_NE(animator, nullptr);
    }
    bool Sitting() { return animator->GetBool("isSitting"); }
    bool Sleeping() { return animator->GetBool("isSleeping"); }
    void RunTo(double t) { h.RunUntil(t - kFrameStep / 2); }
};

TEST_F(AvatarFixture, SitsInTheFrameItsIdleTimeHasPassedAndSleepsOnlyOnItsPillow) {
    struct Case {
        bool pillow;
        bool asleepAt20;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.pillow ? "pillow active" : "pillow inactive");
        Harness run{game::RegisterAllTypes, FixtureContent()};
        ASSERT_TRUE(run.LoadFile("avatar"));
        run.Find("Game/Makura")->SetActive(c.pillow);
        auto* anim = run.Get<engine::Animator>("Game/Avatar");

        run.RunUntil(10 - kFrameStep);
        EXPECT_FALSE(anim->GetBool("isSitting"));
        run.Frame();  // the frame at 10 s: 10 s of idling lie behind it
        EXPECT_TRUE(anim->GetBool("isSitting"));
        EXPECT_EQ(anim->GetCurrentStateName(), "sitTree");

        run.RunUntil(20 - kFrameStep);
        EXPECT_FALSE(anim->GetBool("isSleeping"));
        run.Frame();
        EXPECT_EQ(anim->GetBool("isSleeping"), c.asleepAt20);
        run.Seconds(15);
        EXPECT_EQ(anim->GetBool("isSleeping"), c.asleepAt20);
        EXPECT_EQ(anim->GetCurrentStateName(), c.asleepAt20 ? "down" : "sitTree");
    }
}

TEST_F(AvatarFixture, AnyPressStandsTheSittingAvatarUpAgainAndRestartsItsClock) {
    h.Find("Game/Makura")->SetActive(true);
    h.Input("25 tap UI/MenuButton");
    RunTo(24);
    ASSERT_TRUE(Sleeping());
    RunTo(25);
    EXPECT_FALSE(Sitting());
    EXPECT_FALSE(Sleeping());
    h.Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "idleTree");
    // The clock restarted with the press: the next sit is 10 s after it.
    RunTo(35);
    EXPECT_FALSE(Sitting());
    h.Frame();
    EXPECT_TRUE(Sitting());
}

TEST_F(AvatarFixture, APressBeforeTheFirstSitLeavesEveryParameterAlone) {
    h.Frame();
    animator->SetBool("isSleeping", true);  // set by someone else; idleTree does not react to it
    h.Input("2 tap-screen 540 200");
    RunTo(3);
    EXPECT_TRUE(Sleeping());
    EXPECT_FALSE(Sitting());
}

TEST_F(AvatarFixture, AMarshmallowLocksTouchesWhileItIsEatenAndSitsTheAvatarRightAfter) {
    h.Frame();
    ASSERT_FALSE(h.Find("UI/FadePanel")->activeSelf()) << "the blocker is hidden at start";
    h.Input("1 tap UI/MaroButton");
    RunTo(1);
    EXPECT_TRUE(h.log().Contains("EatMaro"));
    EXPECT_EQ(animator->GetCurrentStateName(), "eat_maro");
    EXPECT_TRUE(h.Find("UI/FadePanel")->activeSelf());

    RunTo(4 - kFrameStep);
    EXPECT_TRUE(h.Find("UI/FadePanel")->activeSelf());
    EXPECT_FALSE(h.log().Contains("CanTouch"));
    h.Frame();  // the clip's end: its last event lifts the lock, and it goes back to idle
    EXPECT_FALSE(h.Find("UI/FadePanel")->activeSelf());
    EXPECT_EQ(h.log().Count("CanTouch"), 1);
    EXPECT_FALSE(Sitting());
    h.Frame();  // the first idle frame sits it down, long before its idle time
    EXPECT_TRUE(Sitting());
    EXPECT_EQ(animator->GetCurrentStateName(), "sitTree");
}

TEST_F(AvatarFixture, ExpressionsSetTheirParametersAndMealsPlayTheirClips) {
    h.Frame();
    h.Input(fmt::format("{0} call Game/Avatar FaceChange.FaceSmiling\n"
                        "{0} call Game/Avatar FaceChange.FaceThinking",
                        h.now() + 0.1));
    h.Seconds(0.2);
    EXPECT_TRUE(animator->GetBool("isSmiling"));
    EXPECT_TRUE(animator->GetBool("isThinking"));
    h.Input(fmt::format("{} call Game/Avatar FaceChange.FaceSmilingOff", h.now() + 0.1));
    h.Seconds(0.2);
    EXPECT_FALSE(animator->GetBool("isSmiling"));

    struct Case {
        const char* op;
        const char* state;
    };
    for (Case c : {Case{"FaceEating", "eat"}, Case{"Drink", "drink"}}) {
        h.Input(fmt::format("{} call Game/Avatar FaceChange.{}", h.now() + 0.1, c.op));
        h.Seconds(0.2);
        EXPECT_EQ(animator->GetCurrentStateName(), c.state) << c.op;
        h.Seconds(4);
    }
    // The drink counts as a meal: back in idle, it sat down at once.
    EXPECT_TRUE(Sitting());
    EXPECT_LT(h.now(), 10);
}

}  // namespace
