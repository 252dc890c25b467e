// The kettle, the marshmallow and the radio, tapped as a player taps them: what each tap does, and how
// long further taps stay blocked.
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/activities/RadioOnOff.hpp"
#include "tests/game/activities/ActivityFixture.hpp"

using engine::test::Harness;
using engine::test::kFrameStep;

namespace {

struct Fireside {
    Harness h{game::RegisterAllTypes, activitytest::Config()};

    Fireside() {
        EXPECT_TRUE(h.LoadFile(activitytest::Fixture("treats.json")));
        h.Frame();
    }
    // Taps the prop in the next frame and returns that frame's time.
    double Tap(const std::string& path) {
        double at = h.now() + kFrameStep;
        h.Input(fmt::format("{:.6f} tap {}", at, path));
        h.RunUntil(at);
        return h.now();
    }
    bool Blocked() { return h.Find("UI/FadePanel")->activeSelf(); }
    game::RadioOnOff* Radio(const char* path = "Radio") { return h.Get<game::RadioOnOff>(path); }
    engine::AudioSource* Source(const char* path = "Radio") { return h.Get<engine::AudioSource>(path); }
};

}  // namespace

TEST(Treats, KettleAndMarshmallowKeepSceneTapsBlockedUntilTheAvatarsAnimationReleasesThem) {
    struct Case {
        const char* prop;
        const char* logLine;
        const char* state;
    };
    for (Case c : {Case{"Ketoru", "ケトルをクリックしたよ", "drink"}, Case{"Maro", "マシュマロをクリックしたよ", "eat_maro"}}) {
        SCOPED_TRACE(c.prop);
        Fireside s;
        auto* avatar = s.h.Get<engine::Animator>("Player/Visual");
        const double tap = s.Tap(c.prop);
        EXPECT_EQ(s.h.log().Count(c.logLine), 1);
        EXPECT_TRUE(s.Blocked());
        // The animation starts when the 0.3 s punch is over.
        s.h.RunUntil(tap + 0.3 - kFrameStep);
        EXPECT_EQ(avatar->GetCurrentStateName(), "idleTree");
        s.h.Frame();
        EXPECT_EQ(avatar->GetCurrentStateName(), c.state);
        EXPECT_NEAR(s.h.Find(c.prop)->transform().position().y, 0, 1e-6);
        // Taps during the animation reach nothing.
        s.Tap(c.prop);
        s.h.RunUntil(tap + 2);
        s.Tap("Radio");
        EXPECT_EQ(s.h.log().Count(c.logLine), 1);
        EXPECT_FALSE(s.h.log().Contains("ラジオをクリックしたよ"));
        // The animation's end (2 s) releases the blocker; the next tap goes through.
        s.h.RunUntil(tap + 2.3 - kFrameStep);
        EXPECT_TRUE(s.Blocked());
        s.h.Frame();
        EXPECT_FALSE(s.Blocked());
        s.Tap(c.prop);
        EXPECT_EQ(s.h.log().Count(c.logLine), 2);
    }
}

TEST(Treats, RadioTapsToggleItAndEachSwitchOnDrawsAClip) {
    Fireside s;
    EXPECT_FALSE(s.Radio()->radioOn);
    const double tap = s.Tap("Radio");
    EXPECT_TRUE(s.h.log().Contains("ラジオをクリックしたよ"));
    EXPECT_TRUE(s.h.log().Contains("ラジオON"));
    EXPECT_TRUE(s.Radio()->radioOn);
    int i = s.Radio()->i;
    ASSERT_TRUE(i == 0 || i == 1);
    EXPECT_EQ(s.Source()->clip, s.Radio()->audios[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(s.Source()->isPlaying());
    // The blocker is up for the punch only.
    EXPECT_TRUE(s.Blocked());
    s.h.RunUntil(tap + 0.3);
    EXPECT_FALSE(s.Blocked());

    s.Tap("Radio");
    EXPECT_TRUE(s.h.log().Contains("ラジオOFF"));
    EXPECT_FALSE(s.Radio()->radioOn);
    EXPECT_FALSE(s.Source()->isPlaying());
}

TEST(Treats, AClipThatEndsByItselfLeavesTheRadioOnUntilTheNextTapSwitchesItOff) {
    Fireside s;
    s.Tap("Radio");
    s.h.Seconds(3.5);  // both songs are at most 3 s long and do not loop
    EXPECT_FALSE(s.Source()->isPlaying());
    EXPECT_TRUE(s.Radio()->radioOn);
    s.h.log().Clear();

    s.Tap("Radio");
    EXPECT_TRUE(s.h.log().Contains("ラジオOFF"));
    EXPECT_FALSE(s.h.log().Contains("ラジオON"));
    EXPECT_FALSE(s.Source()->isPlaying());

    s.h.Seconds(0.5);
    s.Tap("Radio");
    EXPECT_TRUE(s.h.log().Contains("ラジオON"));
    EXPECT_TRUE(s.Source()->isPlaying());
}

TEST(Treats, ARadioWithNoClipsOnlyPunches) {
    for (const char* radio : {"EmptyRadio", "SilentRadio"}) {
        SCOPED_TRACE(radio);
        Fireside s;
        const double tap = s.Tap(radio);
        EXPECT_TRUE(s.h.log().Contains("ラジオをクリックしたよ"));
        EXPECT_FALSE(s.h.log().Contains("ラジオON"));
        EXPECT_FALSE(s.Radio(radio)->radioOn);
        EXPECT_FALSE(s.Source(radio)->isPlaying());
        s.h.RunUntil(tap + 0.3);
        EXPECT_FALSE(s.Blocked());
    }
}
