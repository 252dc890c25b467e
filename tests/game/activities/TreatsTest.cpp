// The kettle, the marshmallow and the radio: what each tap does, and how long scene taps stay blocked.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/activities/RadioOnOff.hpp"
#include "tests/game/activities/ActivityFixture.hpp"
#include "tests/game/activities/FaceStandIn.hpp"

using activitytest::CallNextFrame;
using activitytest::FaceStandIn;
using engine::test::Harness;
using engine::test::kFrameStep;

namespace {

struct Fireside {
    Harness h{activitytest::RegisterWithFace, activitytest::Config()};
    FaceStandIn* face = nullptr;

    Fireside() {
        EXPECT_TRUE(h.LoadFile(activitytest::Fixture("treats.json")));
        face = h.Get<FaceStandIn>("Player/Visual");
        h.Frame();
    }
    double Tap(const std::string& path, const std::string& type) { return CallNextFrame(h, path, type + ".Clicked"); }
    // What tap dispatch asks before it lets a tap reach the scene.
    bool TapsBlocked() { return h.runtime().system<engine::UiSystem>().IsPointerOverUI({540, 960}); }
    game::RadioOnOff* Radio(const char* path = "Radio") { return h.Get<game::RadioOnOff>(path); }
    engine::AudioSource* Source(const char* path = "Radio") { return h.Get<engine::AudioSource>(path); }
};

}  // namespace

TEST(Treats, KettleAndMarshmallowKeepSceneTapsBlockedUntilTheAvatarsAnimationReleasesThem) {
    struct Case {
        const char* prop;
        const char* logLine;
        const char* expression;
    };
    for (Case c : {Case{"Ketoru", "ケトルをクリックしたよ", "Drink"}, Case{"Maro", "マシュマロをクリックしたよ", "EatMaro"}}) {
        SCOPED_TRACE(c.prop);
        Fireside s;
        EXPECT_FALSE(s.TapsBlocked());
        const double tap = s.Tap(c.prop, c.prop);
        EXPECT_TRUE(s.h.log().Contains(c.logLine));
        EXPECT_TRUE(s.TapsBlocked());
        // The expression starts when the 0.3 s punch is over.
        s.h.RunUntil(tap + 0.3 - kFrameStep);
        EXPECT_TRUE(s.face->calls.empty());
        s.h.Frame();
        EXPECT_DOUBLE_EQ(s.face->OnlyCall(c.expression), tap + 0.3);
        EXPECT_NEAR(s.h.Find(c.prop)->transform().position().y, 0, 1e-6);
        // The prop itself never drops the blocker: the animation's end does, 2 s on.
        s.h.RunUntil(tap + 2.3 - kFrameStep);
        EXPECT_TRUE(s.TapsBlocked());
        s.h.Frame();
        EXPECT_FALSE(s.TapsBlocked());
    }
}

TEST(Treats, RadioTapsToggleItAndEachSwitchOnDrawsAClip) {
    Fireside s;
    EXPECT_FALSE(s.Radio()->radioOn);
    const double tap = s.Tap("Radio", "RadioOnOff");
    EXPECT_TRUE(s.h.log().Contains("ラジオをクリックしたよ"));
    EXPECT_TRUE(s.h.log().Contains("ラジオON"));
    EXPECT_TRUE(s.Radio()->radioOn);
    int i = s.Radio()->i;
    ASSERT_TRUE(i == 0 || i == 1);
    EXPECT_EQ(s.Source()->clip, s.Radio()->audios[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(s.Source()->isPlaying());
    // The blocker is up for the punch only.
    EXPECT_TRUE(s.TapsBlocked());
    s.h.RunUntil(tap + 0.3);
    EXPECT_FALSE(s.TapsBlocked());

    s.Tap("Radio", "RadioOnOff");
    EXPECT_TRUE(s.h.log().Contains("ラジオOFF"));
    EXPECT_FALSE(s.Radio()->radioOn);
    EXPECT_FALSE(s.Source()->isPlaying());
}

TEST(Treats, AClipThatEndsByItselfLeavesTheRadioOnUntilTheNextTapSwitchesItOff) {
    Fireside s;
    s.Tap("Radio", "RadioOnOff");
    s.h.Seconds(3.5);  // both songs are at most 3 s long and do not loop
    EXPECT_FALSE(s.Source()->isPlaying());
    EXPECT_TRUE(s.Radio()->radioOn);
    s.h.log().Clear();

    s.Tap("Radio", "RadioOnOff");
    EXPECT_TRUE(s.h.log().Contains("ラジオOFF"));
    EXPECT_FALSE(s.h.log().Contains("ラジオON"));
    EXPECT_FALSE(s.Source()->isPlaying());

    s.h.Seconds(0.5);
    s.Tap("Radio", "RadioOnOff");
    EXPECT_TRUE(s.h.log().Contains("ラジオON"));
    EXPECT_TRUE(s.Source()->isPlaying());
}

TEST(Treats, ARadioWithNoClipsOnlyPunches) {
    for (const char* radio : {"EmptyRadio", "SilentRadio"}) {
        SCOPED_TRACE(radio);
        Fireside s;
        const double tap = s.Tap(radio, "RadioOnOff");
        EXPECT_TRUE(s.h.log().Contains("ラジオをクリックしたよ"));
        EXPECT_FALSE(s.h.log().Contains("ラジオON"));
        EXPECT_FALSE(s.Radio(radio)->radioOn);
        EXPECT_FALSE(s.Source(radio)->isPlaying());
        s.h.RunUntil(tap + 0.3);
        EXPECT_FALSE(s.TapsBlocked());
    }
}
