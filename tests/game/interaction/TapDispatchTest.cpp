// Taps on the scene as a player makes them: what is hit, what answers, and what the UI and the touch
// blocker keep from the scene; the avatar's own answer and the way back from the sky view.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/GameTypes.hpp"
#include "game/interaction/Clickable.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::test::Harness;
using engine::test::kFrameStep;
using Lines = std::vector<std::string>;

// A tappable thing that says so in the log.
class TapProbe : public engine::Component, public game::Clickable {
public:
    void Clicked() override { engine::Log("clicked " + entity().name()); }
    void Say(std::string line) { engine::Log(line); }
};

void Register(engine::TypeRegistry& r) {
    game::RegisterAllTypes(r);
    r.Add<TapProbe>("TapProbe").Op("Clicked", &TapProbe::Clicked).Op("Say", &TapProbe::Say);
}

struct TapFixture : ::testing::Test {
    Harness h{Register};

    void SetUp() override {
        ASSERT_TRUE(h.LoadFile(engine::test::FixturePath("game/interaction/fixtures/scenes/taps.json")));
        h.Frame();
    }
    // One input line a little after now, three frames, and what the log said meanwhile.
    Lines After(const std::string& line) {
        h.log().Clear();
        h.Input(fmt::format("{} {}", h.now() + 0.01, line));
        h.Frame(3);
        return h.log().lines();
    }
    bool Active(const char* path) { return h.Find(path)->activeSelf(); }
};

TEST_F(TapFixture, ATapNamesTheHitEntityAndTapsItsClickable) {
    EXPECT_EQ(After("tap Game/Probe"), (Lines{"Probe", "clicked Probe"}));
    // A collider without a Clickable: the log line only.
    EXPECT_EQ(After("tap Game/Rock"), Lines{"Rock"});
    // A collider of a rigid body stands for the body: the body's entity is named and tapped, not the part.
    EXPECT_EQ(After("tap Game/Body"), (Lines{"Body", "clicked Body"}));
    EXPECT_EQ(After("tap-screen 1000 100"), Lines{}) << "empty sky";
}

TEST_F(TapFixture, AButtonOverASceneObjectKeepsTheTapFromTheScene) {
    EXPECT_EQ(After("tap Game/Covered"), Lines{"menu pressed"});
    h.Find("UI/MenuButton")->SetActive(false);
    EXPECT_EQ(After("tap Game/Covered"), (Lines{"Covered", "clicked Covered"}));
}

TEST_F(TapFixture, ATouchHeldAcrossFramesDispatchesOnce) {
    engine::Vector2 point;
    ASSERT_TRUE(h.runtime().ScreenPointOf(*h.Find("Game/Probe"), point));
    h.log().Clear();
    h.runtime().input().PointerDown(point);
    h.Frame(10);
    h.runtime().input().PointerUp();
    h.Frame();
    EXPECT_EQ(h.log().Count("clicked Probe"), 1);
}

TEST_F(TapFixture, AnActiveTouchBlockerSwallowsEveryTap) {
    h.Find("UI/FadePanel")->SetActive(true);
    EXPECT_EQ(After("tap Game/Probe"), Lines{});
    EXPECT_EQ(After("tap Game/Avatar"), Lines{});
    h.Find("UI/FadePanel")->SetActive(false);
    EXPECT_EQ(After("tap Game/Probe"), (Lines{"Probe", "clicked Probe"}));
}

TEST_F(TapFixture, TappingTheAvatarInTheSkyViewComesBackAndBlocksTapsForThePunch) {
    EXPECT_EQ(After("tap UI/ButtonS"), Lines{});
    ASSERT_TRUE(Active("Game/SkyCamera"));
    ASSERT_FALSE(Active("UI/ButtonS"));

    engine::Vector3 rest = h.Find("Game/Avatar/Visual")->transform().localPosition();
    double t = h.now() + kFrameStep;  // the next frame's time
    h.log().Clear();
    h.Input(fmt::format("{} tap Game/Avatar\n{} tap Game/Probe\n{} tap Game/Probe", t, t + 0.29, t + 0.32));
    h.Frame();
    EXPECT_EQ(h.log().lines(), (Lines{"Avatar", "コハクをクリックしたよ"}));
    EXPECT_FALSE(Active("Game/SkyCamera"));
    EXPECT_TRUE(Active("UI/ButtonS"));
    EXPECT_TRUE(Active("UI/FadePanel"));

    // The punch ends in the frame 0.3 s later, after that frame's tap was looked at.
    h.RunUntil(t + 0.3 - kFrameStep);
    EXPECT_TRUE(Active("UI/FadePanel"));
    EXPECT_NE(h.Find("Game/Avatar/Visual")->transform().localPosition(), rest) << "no punch played";
    h.Frame();
    EXPECT_FALSE(Active("UI/FadePanel"));
    EXPECT_EQ(h.Find("Game/Avatar/Visual")->transform().localPosition(), rest);
    EXPECT_FALSE(h.log().Contains("Probe")) << "a tap while the punch plays reaches nothing";
    h.Frame();
    EXPECT_EQ(h.log().Count("clicked Probe"), 1) << "the tap after the punch goes through";
}

}  // namespace
