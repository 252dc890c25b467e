// The gauge-only air meter and the footstep sound: a fixed drain per frame out of the sun with no latch
// on the empty message, and footsteps at a pitch within their range.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Slider.hpp"
#include "game/exploration/FootstepSEPlayerSimple.hpp"
#include "game/exploration/PlayerHP.hpp"
#include "tests/game/exploration/ExplorationFixture.hpp"

using engine::test::Harness;
using explorationtest::Fixture;
using explorationtest::Story;

namespace {

// The walk scene's story and sun, with a character that carries only the gauge.
std::string GaugeScene(float air) {
    // The literal is split so that the starting air can be put in; std::to_string writes six
    // decimals, so 0.001 becomes 0.001000. The gauge's message has to match the event of the
    // story's block, "airOut", or "story: empty" would never be logged. The sun box is 6 wide
    // around x = -20, so it spans -23 to -17 and a player left at the origin starts well outside
    // it.
    return R"({"assets": {"story:gauge": {
        "variables": {"TalkingNow": {"type": "bool"}, "PauzingNow": {"type": "bool"}},
        "blocks": [{"name": "Empty", "event": "message", "message": "airOut", "commands": [
          {"command": "Log", "text": "story: empty"}]}]}},
      "entities": [
        {"name": "Story", "components": [{"type": "Flowchart", "fields": {"story": "story:gauge"}}]},
        {"name": "SunArea", "tag": "Sun", "transform": {"position": [-20, 1, 0]},
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 2, 6]}}]},
        {"name": "Player", "tag": "Player", "components": [
          {"type": "SphereCollider", "fields": {"radius": 0.3}},
          {"type": "PlayerHP", "fields": {"flowchart": "@Story", "message": "airOut", "air": )" +
           std::to_string(air) + R"(, "slider": "@UI/AirGauge", "addair": 1}}]},
        {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "AirGauge", "components": [{"type": "RectTransform"},
            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100}}]}]}]})";
}

TEST(PlayerHP, DrainsAFixedAmountEachFrameUnlessInTheSunOrFrozen) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(GaugeScene(50)));
    auto& gauge = *h.Get<game::PlayerHP>("Player");
    h.Frame(10);
    // Ten drains take 0.02, which leaves 49.98.
    EXPECT_NEAR(gauge.air, 50 - 10 * 0.002f, 1e-4) << "whether or not anything moves";
    // The slider is written before the drain, so it trails by one step and reads 49.982. The
    // tolerance of 1e-4 is far below 0.002, so a change of that order would fail here.
    EXPECT_NEAR(h.Get<engine::Slider>("UI/AirGauge")->value(), gauge.air + 0.002f, 1e-4)
        << "the gauge shows the level before this frame's drain";

    Story(h).SetBooleanVariable("PauzingNow", true);
    float held = gauge.air;
    h.Frame(10);
    EXPECT_FLOAT_EQ(gauge.air, held);
    // Cleared again so that the sun is tested on a gauge that is not frozen.
    Story(h).SetBooleanVariable("PauzingNow", false);

    h.Find("Player")->transform().SetPosition({-20, 0, 0});
    // Just below 100, so exactly one refill of addair, 1, takes place: 99.9 becomes 100.9, and
    // being above 100 it then gets no more. One drain of 0.002 during these ten frames would
    // already break the comparison.
    gauge.air = 99.9f;
    h.Frame(10);
    EXPECT_TRUE(gauge.inSun);
    EXPECT_FLOAT_EQ(gauge.air, 99.9f + 1);
}

TEST(PlayerHP, EmptyGaugeTellsTheStoryEveryFrameEvenWhileFrozen) {
    Harness h(game::RegisterAllTypes);
    // Less than one drain of 0.002, so the first frame already empties the gauge and all five
    // frames report it.
    ASSERT_TRUE(h.LoadText(GaugeScene(0.001f)));
    h.Frame(5);
    EXPECT_EQ(h.log().Count("電池切れ"), 5);
    EXPECT_EQ(h.log().Count("story: empty"), 5);
    Story(h).SetBooleanVariable("TalkingNow", true);
    h.Frame(3);
    // The three frozen frames still report: 5 + 3 = 8.
    EXPECT_EQ(h.log().Count("電池切れ"), 8);
}

TEST(FootstepSEPlayerSimple, EachStepPlaysOneOfTheClipsAtAPitchWithinTheRange) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(Fixture("walk.json"), "walk.json"));
    h.Frame();
    auto& steps = *h.Get<game::FootstepSEPlayerSimple>("Player/Visual");
    auto& source = *h.Get<engine::AudioSource>("Player/Visual");
    std::set<std::string> heard;
    // Both seeds lie outside the range of 0.9 to 1.1, so the first step replaces them.
    float lowest = 2, highest = 0;
    for (int i = 0; i < 200; ++i) {
        steps.PlayFootstepSE();
        lowest = std::min(lowest, source.pitch);
        highest = std::max(highest, source.pitch);
        h.Frame();
        // The voices are looked at after a frame has run, and one without a clip is skipped before
        // its key is read.
        for (const auto& voice : h.runtime().system<engine::AudioSystem>().Voices())
            if (voice.clip) heard.insert(voice.clip->key());
    }
    EXPECT_GE(lowest, 0.9f);
    EXPECT_LE(highest, 1.1f);
    // The limits 0.92 and 1.08 leave a tenth of the range at either end. With evenly spread
    // pitches, 200 steps miss such a tenth with a chance of 0.9^200, below one in a billion.
    EXPECT_LT(lowest, 0.92f) << "the whole range is used";
    EXPECT_GT(highest, 1.08f);
    // Comparing whole sets demands that both clips were heard and that no other clip was.
    EXPECT_EQ(heard, (std::set<std::string>{"clip:step1", "clip:step2"}));
}

}  // namespace
