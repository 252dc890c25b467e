// The toggle puzzle and the story triggers as a player meets them: toggles reported to the story one by
// one, an object inspected with "Submit" only while the story is idle, a doorway that tells the story on
// every entry, and the coral trial that switches the character's collider off.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/exploration/PushToggle.hpp"
#include "tests/game/exploration/ExplorationFixture.hpp"

using engine::test::Harness;
using explorationtest::Fixture;
using explorationtest::Story;

namespace {

// Drives the toggle puzzle and the trigger volumes in test scenes and reads the outcome from story
// variables, the prompt's animator and log counts. The puzzle test compares all nine flags at once
// as a string of 0s and 1s, T1 first, so a toggle that writes another one's flag shows up. The
// trigger tests share a fixture that loads the scene and runs a first frame; they move a figure,
// let frames pass so that contacts are noticed, then look. The clock has already advanced by then,
// so most key presses are timed from the current time.
std::string Flags(Harness& h) {
    std::string out;
    for (int n = 1; n <= 9; ++n) out += Story(h).GetBooleanVariable("T" + std::to_string(n)) ? '1' : '0';
    return out;
}

TEST(PushToggle, EachToggleSetsAndClearsItsOwnStoryFlagAlone) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(Fixture("toggles.json"), "toggles.json"));
    h.Frame();
    auto& puzzle = *h.Get<game::PushToggle>("Puzzle");
    // Toggle 7 is on in the scene from the start, which the last step of this test depends on.
    EXPECT_TRUE(h.Get<engine::Toggle>("UI/Toggles/Toggle7")->isOn());
    EXPECT_FALSE(puzzle.pushIt7) << "the mirrors start cleared whatever the toggles show";
    EXPECT_EQ(Flags(h), "000000000") << "and the story is not written until a toggle changes";

    h.Input("0.5 tap UI/Toggles/Toggle4");
    h.RunUntil(0.6);
    EXPECT_TRUE(puzzle.pushIt4);
    EXPECT_EQ(Flags(h), "000100000");
    // The second tap on the same toggle switches it off again, and its flag follows.
    h.Input("1 tap UI/Toggles/Toggle4");
    h.RunUntil(1.1);
    EXPECT_FALSE(puzzle.pushIt4);
    EXPECT_EQ(Flags(h), "000000000");

    // Toggle 7 goes from on to off and toggle 9 from off to on. A puzzle that flipped its flag on
    // each change, instead of copying the toggle's state, would leave T7 set.
    h.Input("1.5 tap UI/Toggles/Toggle7\n1.6 tap UI/Toggles/Toggle9");
    h.RunUntil(1.7);
    EXPECT_EQ(Flags(h), "000000001") << "toggle 7 switched off reports off; toggle 9 on";
}

class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(Fixture("triggers.json"), "triggers.json"));
        h.Frame();
    }
    void Move(const char* who, engine::Vector3 to) {
        h.Find(who)->transform().SetPosition(to);
        // Contacts are found in physics steps, 50 a second, while frames run at 30. Two frames
        // hold at least three steps, enough for an enter or exit to be noticed before the caller
        // checks.
        h.Frame(2);
    }
    bool promptShown() { return h.Get<engine::Animator>("UI/Prompt")->GetBool("fade"); }
    Harness h{game::RegisterAllTypes};
};

TEST_F(Triggers, SubmitInsideTheInspectVolumeTellsTheStoryOnlyWhileItIsIdle) {
    Move("Crab", {5, 0, 0});
    EXPECT_FALSE(promptShown()) << "only the character opens the prompt";
    h.Input("0.3 press Submit");
    h.RunUntil(0.4);
    EXPECT_EQ(h.log().Count("story: inspected"), 0);

    Move("Player", {5, 0, 0});
    EXPECT_TRUE(promptShown());
    // Each flag is set alone and cleared again before the next, so either one is shown to block
    // the press by itself.
    for (const char* flag : {"TalkingNow", "PauzingNow"}) {
        Story(h).SetBooleanVariable(flag, true);
        h.Input(std::to_string(h.now() + 0.1) + " press Submit");
        h.Seconds(0.2);
        EXPECT_EQ(h.log().Count("story: inspected"), 0) << flag;
        Story(h).SetBooleanVariable(flag, false);
    }
    // Two presses 0.2 s apart must both count, so inspecting does not use the object up.
    h.Input(std::to_string(h.now() + 0.1) + " press Submit\n" + std::to_string(h.now() + 0.3) + " press Submit");
    h.Seconds(0.5);
    EXPECT_EQ(h.log().Count("story: inspected"), 2) << "each fresh press while idle, the prompt staying up";

    // The crab still stands in the volume, so the prompt follows the player's exit, not whether
    // the volume is empty.
    Move("Player", {0, 0, 0});
    EXPECT_FALSE(promptShown());
    h.Input(std::to_string(h.now() + 0.1) + " press Submit");
    h.Seconds(0.2);
    EXPECT_EQ(h.log().Count("story: inspected"), 2);
}

TEST_F(Triggers, EveryEntryIntoTheDoorwaySendsItsMessage) {
    Move("Crab", {10, 0, 0});
    EXPECT_EQ(h.log().Count("story: doorway"), 0);
    // The second round shows that the doorway keeps no memory of having sent its message. The crab
    // stays inside throughout and does not stand in the way of the player's entries.
    for (int entry = 1; entry <= 2; ++entry) {
        Move("Player", {10, 0, 0});
        Move("Player", {10, 0, 0.5f});  // still inside: no new entry
        EXPECT_EQ(h.log().Count("story: doorway"), entry);
        Move("Player", {0, 0, 0});
        EXPECT_EQ(h.log().Count("story: doorway"), entry) << "leaving sends nothing";
    }
}

TEST_F(Triggers, CoralTrialLogsContactsAndSpaceSwitchesTheCapsuleOffForGood) {
    Move("Player", {15, 0, 0});
    EXPECT_EQ(h.log().Count("TriggerEnterした"), 1);
    Move("Player", {0, 0, 0});
    EXPECT_EQ(h.log().Count("TriggerExitした"), 1);

    // Space is pressed away from the volume, so the move back below would be a fresh entry if the
    // capsule were still on.
    h.Input(std::to_string(h.now() + 0.1) + " key Space");
    h.Seconds(0.2);
    EXPECT_EQ(h.log().Count("colliderをfalseにした"), 1);
    EXPECT_FALSE(h.Get<engine::CapsuleCollider>("Player")->enabled());
    Move("Player", {15, 0, 0});
    EXPECT_EQ(h.log().Count("TriggerEnterした"), 1) << "a collider that is off makes no contacts";
    // A further second shows that nothing switches the collider on again.
    h.Seconds(1);
    EXPECT_FALSE(h.Get<engine::CapsuleCollider>("Player")->enabled());
}

}  // namespace
