// The dance stage as a player meets it: the prompt on stepping in, "Submit" starting the dance, the
// dancer shown while the story dances, and the button sequence left, down, right, up completing it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/exploration/DanceArea.hpp"
#include "tests/game/exploration/ExplorationFixture.hpp"

using engine::test::Harness;
using explorationtest::Fixture;
using explorationtest::Story;

namespace {

// Plays the dance scene through a test harness: a test queues scripted input, advances the clock,
// then reads animators, active flags, the stage's step flags and log lines. Nothing moves between
// calls to RunUntil and Frame, so input is queued before the run that reaches its time. The
// harness is the only state the helpers share, and each of them looks its object up by path again,
// so they keep working after a test swaps the harness for a new one.
class Dance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h->LoadText(Fixture("dance.json"), "dance.json")); }
    game::DanceArea& stage() { return *h->Get<game::DanceArea>("Stage"); }
    engine::Animator& anim(const char* path) { return *h->Get<engine::Animator>(path); }
    bool active(const char* path) { return h->Find(path)->activeSelf(); }
    // This only moves the transform; the prompt reacts once a frame has run, so follow it with
    // Frame().
    void StepOnStage() { h->Find("Player")->transform().SetPosition({0, 0, 5}); }
    // Taps the direction buttons one a frame from `at`: "L", "D", "R", "U".
    void Press(const std::string& moves, double at) {
        std::string script;
        for (char m : moves) {
            // A letter other than L, D or R counts as up.
            const char* button = m == 'L' ? "Left" : m == 'D' ? "Down" : m == 'R' ? "Right" : "Up";
            script += std::to_string(at) + " tap UI/Page/" + button + "\n";
            // One frame is 1/30 s, so Press("LDR", 0.5) taps at 0.5, 0.533333 and 0.566667.
            at += 1.0 / 30;
        }
        h->Input(script);
    }
    std::vector<bool> steps() { return {stage().next2Push, stage().next3Push, stage().next4Push}; }
    // Held by pointer so that a test can replace the whole harness between cases.
    std::unique_ptr<Harness> h = std::make_unique<Harness>(game::RegisterAllTypes);
};

TEST_F(Dance, SubmitOnTheStageStartsTheDanceAndTheDancerDancesWhileADirectionIsHeld) {
    h->Input("0.2 press Submit");  // off the stage: nothing
    h->RunUntil(0.3);
    EXPECT_FALSE(anim("UI/Prompt").GetBool("fade"));
    StepOnStage();
    h->Frame();
    EXPECT_TRUE(anim("UI/Prompt").GetBool("fade")) << "the prompt fades in on entering";
    // Neither the early press nor the entry itself may start the dance.
    EXPECT_EQ(h->log().Count("story: dance starts"), 0);

    h->Input("0.5 press Submit");
    h->RunUntil(0.5);
    EXPECT_EQ(h->log().Count("story: dance starts"), 1);
    EXPECT_FALSE(anim("UI/Prompt").GetBool("fade"));
    EXPECT_TRUE(h->log().Contains("canPush"));
    EXPECT_EQ(h->runtime().system<engine::UiSystem>().currentSelected(), h->Find("UI/Page/Left"));
    h->Frame();
    EXPECT_FALSE(active("Player/Visual")) << "the walking figure makes way for the dancer";
    EXPECT_TRUE(active("Player/Dancer"));

    // The axis is never released, so the direction stays held for the rest of the test.
    h->Input("1 axis Horizontal 1");
    h->RunUntil(1);
    EXPECT_TRUE(anim("Player/Dancer").GetBool("isDancing"));
    EXPECT_FALSE(anim("Partner").GetBool("isDancing")) << "no partner until a button press finds Dancing2";
    // Setting the variable and running a frame is not enough: the partner joins only after the tap
    // at 1.2.
    Story(*h).SetBooleanVariable("Dancing2", true);
    h->Frame();
    EXPECT_FALSE(anim("Partner").GetBool("isDancing"));
    Press("L", 1.2);
    h->RunUntil(1.3);
    EXPECT_TRUE(anim("Partner").GetBool("isDancing"));
    EXPECT_FLOAT_EQ(anim("Partner").GetFloat("X"), -0.1f);
    EXPECT_FLOAT_EQ(anim("Player/Dancer").GetFloat("X"), -0.1f);

    h->Input("1.5 press Submit");  // the story still talks: ignored
    h->RunUntil(1.6);
    EXPECT_EQ(h->log().Count("story: dance starts"), 1);
    EXPECT_TRUE(active("Player/Dancer"));
}

TEST_F(Dance, SequencesCompleteResetOrDanceAlone) {
    struct Case {
        const char* moves;
        bool partner;
        int completions;
        int alone;
        std::vector<bool> stepsAfter;
    };
    // A wrong button can clear the progress: in "LDD" the second down leaves all three steps
    // false. Without a partner the full sequence logs the solo line instead of a completion and
    // clears the steps too.
    const Case cases[] = {
        {"LDRU", true, 1, 0, {true, true, true}},   // the steps stay set after a completion
        {"LDLRU", true, 1, 0, {true, true, true}},  // a stray left keeps the sequence
        {"LDD", true, 0, 0, {false, false, false}},
        {"LDRU", false, 0, 1, {false, false, false}},
        {"DRU", true, 0, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // A new harness gives each case an empty log and an untouched stage; otherwise the counts
        // and the steps left set by the first case would leak into the next.
        h = std::make_unique<Harness>(game::RegisterAllTypes);
        ASSERT_TRUE(h->LoadText(Fixture("dance.json"), "dance.json"));
        Story(*h).SetBooleanVariable("Dancing2", c.partner);
        Press(c.moves, 0.5);
        // The longest case, five taps from 0.5, ends at about 0.633, well before 1.
        h->RunUntil(1);
        EXPECT_EQ(h->log().Count("コンプリート"), c.completions);
        EXPECT_EQ(h->log().Count("おひとりさまダンス"), c.alone);
        EXPECT_EQ(steps(), c.stepsAfter);
        // Each tap logs its own push line whether or not it fits the sequence: "LDLRU" gives 2 + 1
        // + 1 + 1 = 5.
        EXPECT_EQ(h->log().Count("LeftPush") + h->log().Count("DownPush") + h->log().Count("RightPush") +
                      h->log().Count("UpPush"),
                  static_cast<int>(std::string(c.moves).size()));
    }
}

TEST_F(Dance, CompletionFadesThePageAndEndsTheDanceOneFrameAfterTheFade) {
    Story(*h).SetBooleanVariable("Dancing2", true);
    Press("LDR", 0.5);
    // The last button is tapped on its own at 1 so that the fade has a known start: halfway at
    // 1.25, done at 1.5.
    Press("U", 1);
    h->RunUntil(1);
    EXPECT_EQ(h->log().Count("コンプリート"), 1);
    // Completing clears the partner flag both in the story and in the stage's static copy, which
    // is why the flag is set again before the second completion below.
    EXPECT_FALSE(Story(*h).GetBooleanVariable("Dancing2"));
    EXPECT_FALSE(game::DanceArea::dancing2);
    auto& page = *h->Get<engine::CanvasGroup>("UI/Page");
    h->RunUntil(1.25);
    EXPECT_GT(page.alpha, 0);
    EXPECT_LT(page.alpha, 1);
    h->RunUntil(1.5);
    EXPECT_FLOAT_EQ(page.alpha, 0);
    EXPECT_FALSE(h->log().Contains("exitDance"));
    h->Frame();
    EXPECT_EQ(h->log().Count("exitDance"), 1);
    EXPECT_EQ(h->log().Count("story: dance ends"), 1);

    // The steps stayed set: with a partner again, one up completes once more.
    Story(*h).SetBooleanVariable("Dancing2", true);
    Press("U", 2);
    h->RunUntil(2);
    EXPECT_EQ(h->log().Count("コンプリート"), 2);
}

}  // namespace
