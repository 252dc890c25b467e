// The walking character as a player meets it: the air gauge drains only while walking out of the sun,
// refills in the sun, tells the story when it is empty, the walk freezes while the story talks or pauses,
// the jump needs ground, diagonals are no faster, and the gauge is carried to the next scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Slider.hpp"
#include "game/exploration/Player2Move.hpp"
#include "game/exploration/PlayerMove.hpp"
#include "tests/game/exploration/ExplorationFixture.hpp"

using engine::test::Harness;
using explorationtest::Fixture;
using explorationtest::Replace;
using explorationtest::Story;

namespace {

// The walk scene with the character's component of the class under test.
std::string WalkScene(const std::string& walker) { return Replace(Fixture("walk.json"), "\"PlayerMove\"", "\"" + walker + "\""); }

class Walk : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(h.LoadText(WalkScene(GetParam()), "walk.json")); }
    game::WalkingAvatar& walker() { return *h.Get<game::WalkingAvatar>("Player"); }
    engine::Animator& visual() { return *h.Get<engine::Animator>("Player/Visual"); }
    engine::Vector3 position() { return h.Find("Player")->transform().position(); }
    void PlaceAt(engine::Vector3 p) { h.Find("Player")->transform().SetPosition(p); }
    Harness h{game::RegisterAllTypes};
};

TEST_P(Walk, GaugeStartsFromTheStoryAndDrainsPerFrameOnlyWhileWalkingOutOfTheSun) {
    h.Input("1 axis Horizontal 1\n"
            "1.3 axis Horizontal 0");  // the frames at 1, 1 + 1/30 ... 1 + 8/30 walk: 9 frames
    h.RunUntil(0.9);
    EXPECT_FLOAT_EQ(walker().air, 50) << "the scene's 80 is replaced by the story's LogHP";
    EXPECT_FALSE(visual().GetBool("isWalking"));
    engine::Vector3 before = position();
    h.RunUntil(1 + 8.0 / 30);
    EXPECT_FLOAT_EQ(walker().air, 50 - 9 * 0.5f);
    EXPECT_TRUE(visual().GetBool("isWalking"));
    EXPECT_FLOAT_EQ(visual().GetFloat("X"), 1);
    h.RunUntil(2);
    EXPECT_FLOAT_EQ(walker().air, 50 - 9 * 0.5f) << "standing still costs nothing";
    EXPECT_FALSE(visual().GetBool("isWalking"));
    EXPECT_FLOAT_EQ(visual().GetFloat("X"), 1) << "the character keeps facing its last direction";
    EXPECT_GT(position().x, before.x + 0.5f);
    EXPECT_FLOAT_EQ(h.Get<engine::Slider>("UI/AirGauge")->value(), walker().air);
    EXPECT_FLOAT_EQ(Story(h).GetFloatVariable("LogHP"), walker().air);
}

TEST_P(Walk, SunRefillsBelowFullOnlySoTheGaugeEndsJustAboveIt) {
    PlaceAt({-20, 0, 0});
    h.Frame();
    walker().air = 99.9f;
    h.Input("0.5 axis Vertical 1\n0.6 axis Vertical 0");
    h.Seconds(2);
    EXPECT_TRUE(walker().inSun);
    EXPECT_FLOAT_EQ(walker().air, 99.9f + 1) << "one step's refill passes 100, and then it stops";
    EXPECT_FLOAT_EQ(h.Get<engine::Slider>("UI/AirGauge")->value(), 100) << "the gauge shows it full";

    walker().air = 20;
    PlaceAt({0, 0, 0});  // out of the sun: the exit clears inSun
    h.Frame(3);
    EXPECT_FALSE(walker().inSun);
    EXPECT_FLOAT_EQ(walker().air, 20);
}

TEST_P(Walk, FrozenWhileTheStoryTalksOrPausesYetTheGaugeAndLogHPStayFresh) {
    for (const char* flag : {"TalkingNow", "PauzingNow"}) {
        SCOPED_TRACE(flag);
        PlaceAt({-20, 0, 0});
        h.Frame();
        walker().air = 40;
        Story(h).SetBooleanVariable(flag, true);
        h.runtime().input().SetAxis("Horizontal", 1);
        engine::Vector3 before = position();
        h.Frame(10);
        EXPECT_NEAR(position().x, before.x, 1e-4) << "no move while frozen";
        EXPECT_FALSE(visual().GetBool("isWalking"));
        // The sun refills every physics step even while frozen; the drain does not run.
        EXPECT_GT(walker().air, 40 + 10);
        EXPECT_FLOAT_EQ(h.Get<engine::Slider>("UI/AirGauge")->value(), walker().air);
        // Each physics step writes LogHP before its trigger contacts refill the gauge by addair.
        EXPECT_FLOAT_EQ(Story(h).GetFloatVariable("LogHP") + 1, walker().air);

        Story(h).SetBooleanVariable(flag, false);
        h.Frame(3);
        EXPECT_GT(position().x, before.x + 0.1f) << "the walk goes on once both flags are false";
        EXPECT_TRUE(visual().GetBool("isWalking"));
        h.runtime().input().SetAxis("Horizontal", 0);
        h.Frame();
    }
}

TEST_P(Walk, OutOfAirTellsTheStoryOnceWhileTheGaugeStaysEmpty) {
    Story(h).SetFloatVariable("LogHP", 0);
    h.Seconds(2);
    EXPECT_EQ(h.log().Count("電池切れ"), 1);
    EXPECT_EQ(h.log().Count("story: out of air at 0"), 1);
    EXPECT_TRUE(walker().noAir);
}

TEST_P(Walk, JumpNeedsAFreshGroundHit) {
    auto& body = *h.Get<engine::Rigidbody>("Player");
    auto rising = [&] { return body.velocity.y > 5; };  // a jump of 600 x 0.02 adds 12
    PlaceAt({0, 3, 0});  // falling: the probe finds nothing
    h.Input("0.1 key Space");
    h.RunUntil(0.2);
    EXPECT_FALSE(walker().Grounded);
    EXPECT_FALSE(rising()) << "no jump before the probe has hit the ground";

    h.RunUntil(2);  // landed
    EXPECT_TRUE(walker().Grounded);
    h.Input("2.5 key Space\n2.5333 key Space");
    h.RunUntil(2.5 + 1.0 / 30);
    EXPECT_TRUE(rising()) << "the jump";
    EXPECT_FALSE(walker().Grounded);
    float afterFirst = body.velocity.y;
    h.Frame();
    EXPECT_LT(body.velocity.y, afterFirst) << "a second press in the air does not jump again";

    h.RunUntil(5);  // landed again
    h.Input("5.5 key Space");
    h.RunUntil(5.5 + 1.0 / 30);
    EXPECT_TRUE(rising()) << "a new ground hit allows the next jump";
}

TEST_P(Walk, NoJumpFromSomethingThatIsNotGround) {
    auto& body = *h.Get<engine::Rigidbody>("Player");
    PlaceAt({20, 1, 0});  // on the rock
    h.Input("1 key Space");
    h.RunUntil(1.1);
    EXPECT_FALSE(walker().Grounded);
    EXPECT_LT(std::fabs(body.velocity.y), 1);
}

// The tag that counts is the hit collider's own, not that of the body it belongs to.
TEST_P(Walk, AGroundDeckOnAnUntaggedBodyIsGround) {
    auto& body = *h.Get<engine::Rigidbody>("Player");
    PlaceAt({40, 1, 0});  // on the raft's deck
    h.Input("1 key Space");
    h.RunUntil(0.9);
    EXPECT_TRUE(walker().Grounded);
    h.RunUntil(1 + 1.0 / 30);
    EXPECT_GT(body.velocity.y, 5) << "the jump";
}

TEST_P(Walk, DiagonalInputMovesAtSpeed) {
    struct Case {
        float h, v;
    };
    for (Case c : {Case{1, 0}, Case{0, -1}, Case{1, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.h << ", " << c.v);
        h.runtime().input().SetAxis("Horizontal", c.h);
        h.runtime().input().SetAxis("Vertical", c.v);
        h.Frame(3);
        engine::Vector3 from = position();
        h.Frame(30);  // 1 s: exactly 50 physics steps
        engine::Vector3 d = position() - from;
        EXPECT_NEAR(std::hypot(d.x, d.z), 3.0f, 1e-3) << "Speed 3 for one second";
        EXPECT_NEAR(std::atan2(d.z, d.x), std::atan2(c.v, c.h), 1e-3) << "along the world axes";
        h.runtime().input().SetAxis("Horizontal", 0);
        h.runtime().input().SetAxis("Vertical", 0);
        h.Frame(3);
    }
}

INSTANTIATE_TEST_SUITE_P(BothWalkers, Walk, ::testing::Values("PlayerMove", "Player2Move"));

TEST(WalkAcrossScenes, GaugeCarriesFromPlayerMoveToPlayer2MoveThroughLogHP) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(WalkScene("PlayerMove"), "walk.json"));
    h.Input("0.5 axis Horizontal 1\n0.8 axis Horizontal 0");
    h.RunUntil(1);
    float left = h.Get<game::PlayerMove>("Player")->air;
    ASSERT_LT(left, 50);
    EXPECT_FLOAT_EQ(game::PlayerMove::logHP, left);

    ASSERT_TRUE(h.LoadText(WalkScene("Player2Move"), "walk2.json"));
    h.Frame();
    EXPECT_FLOAT_EQ(h.Get<game::Player2Move>("Player")->air, left);
    EXPECT_FLOAT_EQ(game::Player2Move::logHP, left);
}

TEST(WalkAcrossScenes, OnlyPlayerMoveTopsUpByName) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(WalkScene("PlayerMove"), "walk.json"));
    h.Input("0.5 call Player PlayerMove.inSunArea\n1 call Player PlayerMove.SunCheck");
    h.RunUntil(0.6);
    EXPECT_FLOAT_EQ(h.Get<game::PlayerMove>("Player")->air, 100);
    EXPECT_NE(h.types().Find("Player2Move"), nullptr);
    EXPECT_EQ(h.types().Find("Player2Move")->FindOp("inSunArea"), nullptr);
    EXPECT_NE(h.types().Find("Player2Move")->FindOp("SunCheck"), nullptr);
}

}  // namespace
