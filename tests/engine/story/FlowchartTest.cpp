// The story as a player meets it: blocks started by messages and by the scene start, waits, branches,
// calls and jumps, operations called by name, and a command of our own that holds its block.
#include <gtest/gtest.h>

#include "tests/engine/story/StoryFixture.hpp"

using engine::test::Harness;
using namespace storytest;

namespace {

TEST(Flowchart, MessageStartsItsBlockAndASecondMessageWhileItRunsIsIgnored) {
    Harness h(RegisterTestTypes);
    // The wait in the middle keeps the block running for a second after its message, which gives
    // the later messages a running block to meet.
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"blocks": [
        {"name": "Greet", "event": "message", "message": "hello", "commands": [
          {"command": "Log", "text": "greeting"},
          {"command": "Wait", "seconds": 1},
          {"command": "Log", "text": "greeted"}]}]})")));
    // The call at 0.5 starts a run that lasts until 0.5 + 1 = 1.5, so the calls at 1 and 1.2 meet
    // a running block and the one at 2 meets a finished one.
    h.Input("0.5 call Story Flowchart.SendMessage hello\n"
            "1 call Story Flowchart.SendMessage hello\n"
            "1.2 call Story Flowchart.SendMessage hello\n"
            "2 call Story Flowchart.SendMessage hello");
    // By now both ignored messages have been sent, which is what makes the count of one log line
    // below mean something.
    h.RunUntil(1.2);
    EXPECT_EQ(h.log().Count("greeting"), 1);
    EXPECT_EQ(h.log().Count("story: block 'Greet' is already running; message 'hello' does not start it again"), 1)
        << "the rule is logged once per run, not once per ignored message";
    EXPECT_TRUE(FlowchartOf(h).IsBlockRunning("Greet"));
    // The wait counts from the moment it was entered: the ignored messages do not restart or
    // lengthen it, so the block still ends at 1.5.
    h.RunUntil(1.5);
    EXPECT_EQ(h.log().Count("greeted"), 1);
    EXPECT_FALSE(FlowchartOf(h).HasExecutingBlocks());
    h.RunUntil(2);
    EXPECT_EQ(h.log().Count("greeting"), 2) << "a finished block starts again on its message";
}

TEST(Flowchart, WaitEndsInTheFirstFrameWhoseTimeReachesIt) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"blocks": [
        {"name": "Main", "event": "start", "commands": [
          {"command": "Log", "text": "before"},
          {"command": "Wait", "seconds": 1},
          {"command": "Log", "text": "after"},
          {"command": "Wait", "seconds": 0},
          {"command": "Log", "text": "after zero"}]}]})")));
    h.Frame(30);  // the last of these frames is at 29/30 s
    EXPECT_TRUE(h.log().Contains("before"));
    EXPECT_FALSE(h.log().Contains("after"));
    // The wait began in the frame at time 0, so it ends at 0 + 1. This is the 31st frame, at 30/30
    // s, the first whose time is not below that.
    h.Frame();  // 1 s
    EXPECT_TRUE(h.log().Contains("after"));
    EXPECT_FALSE(h.log().Contains("after zero")) << "a wait that begins in the routine step ends in the next one";
    h.Frame();
    EXPECT_TRUE(h.log().Contains("after zero"));
}

TEST(Flowchart, SubstitutesVariablesInTexts) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({
        "variables": {"name": {"type": "string", "value": "トリ"}, "count": {"type": "int", "value": 3},
                      "level": {"type": "float", "value": 0.5}, "ok": {"type": "bool", "value": true}},
        "blocks": [{"name": "Main", "commands": []}]})")));
    h.Frame();
    auto& f = FlowchartOf(h);
    // A marker is replaced when it is closed and names a declared variable; an unknown name or a
    // missing brace leaves the text as typed. Values print by their type: the float 0.5 as "0.5",
    // the bool as "true", and text that is not ASCII passes through unchanged.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{$name}が{$count}羽", "トリが3羽"},
        {"level {$level}, ok {$ok}", "level 0.5, ok true"},
        {"no markers", "no markers"},
        {"{$missing} stays", "{$missing} stays"},
        {"open {$name", "open {$name"},
        {"{$count}{$count}", "33"},
    };
    for (const auto& c : cases) EXPECT_EQ(f.SubstituteVariables(c.text), c.expected) << c.text;
    EXPECT_EQ(h.log().Count("story: a text names '{$missing}', which the scene's assets does not declare; it stays as written"), 1);
}

TEST(Flowchart, IfElseIfElseTakesExactlyOneBranch) {
    // With n at -5 the If is taken, at 0 the first ElseIf, whose missing operator means equality,
    // at 10 the ">=" branch, and 3 falls through to Else. The inner If has no value and so tests
    // that flag is true; its End closes the inner If alone, so the outer chain goes on to its own
    // ElseIf.
    const char* story = R"({
        "variables": {"n": {"type": "int"}, "flag": {"type": "bool"}},
        "blocks": [{"name": "Check", "event": "message", "message": "check", "commands": [
          {"command": "If", "variable": "n", "operator": "<", "value": 0},
            {"command": "Log", "text": "negative"},
          {"command": "ElseIf", "variable": "n", "value": 0},
            {"command": "Log", "text": "zero"},
            {"command": "If", "variable": "flag"},
              {"command": "Log", "text": "zero with flag"},
            {"command": "End"},
          {"command": "ElseIf", "variable": "n", "operator": ">=", "value": 10},
            {"command": "Log", "text": "large"},
          {"command": "Else"},
            {"command": "Log", "text": "small"},
          {"command": "End"},
          {"command": "Log", "text": "done"}]}]})";
    struct Case {
        int n;
        bool flag;
        std::vector<std::string> expected;
    } cases[] = {
        {-5, false, {"negative", "done"}},
        {0, false, {"zero", "done"}},
        {0, true, {"zero", "zero with flag", "done"}},
        {10, true, {"large", "done"}},
        {3, false, {"small", "done"}},
    };
    for (const auto& c : cases) {
        // Each case gets its own runtime, so variables and log lines from the case before cannot
        // leak into it.
        Harness h(RegisterTestTypes);
        ASSERT_TRUE(h.LoadText(SceneWith(story)));
        h.Frame();
        FlowchartOf(h).SetIntegerVariable("n", c.n);
        FlowchartOf(h).SetBooleanVariable("flag", c.flag);
        // The whole log is compared below, so anything logged while loading or in the first frame
        // has to go first.
        h.log().Clear();
        // The message runs its block inside this call, up to the end or the first wait. This block
        // has no wait, so the lines can be compared without running another frame.
        FlowchartOf(h).SendMessage("check");
        // Comparing the complete list, and not looking for single lines, is what catches a second
        // branch running as well, or "done" being skipped.
        EXPECT_EQ(h.log().lines(), c.expected) << "n = " << c.n << ", flag = " << c.flag;
    }
}

TEST(Flowchart, SetVariableArithmetic) {
    Harness h(RegisterTestTypes);
    // The commands run in order within the first frame, each on the result of the one before. An
    // operand can be a literal or another variable, which is read when the command runs.
    ASSERT_TRUE(h.LoadText(SceneWith(R"({
        "variables": {"i": {"type": "int", "value": 7}, "f": {"type": "float", "value": 1.5},
                      "s": {"type": "string"}, "step": {"type": "int", "value": 2}},
        "blocks": [{"name": "Main", "event": "start", "commands": [
          {"command": "SetVariable", "variable": "i", "operator": "+=", "value": {"variable": "step"}},
          {"command": "SetVariable", "variable": "i", "operator": "/=", "value": 2},
          {"command": "SetVariable", "variable": "f", "operator": "*=", "value": 3},
          {"command": "SetVariable", "variable": "f", "operator": "-=", "value": 0.25},
          {"command": "SetVariable", "variable": "s", "value": "lit"},
          {"command": "SetVariable", "variable": "step", "operator": "/=", "value": 0}]}]})")));
    h.Frame();
    auto& f = FlowchartOf(h);
    EXPECT_EQ(f.GetIntegerVariable("i"), 4);  // (7 + 2) / 2, truncated
    // 1.5 * 3 = 4.5, then 4.5 - 0.25 = 4.25.
    EXPECT_FLOAT_EQ(f.GetFloatVariable("f"), 4.25f);
    EXPECT_EQ(f.GetStringVariable("s"), "lit");
    EXPECT_EQ(f.GetIntegerVariable("step"), 2) << "a division by zero leaves the variable as it was";
    // The pointer counts commands from zero, so 5 is the sixth one, the division. It starts with
    // /assets/story:s because the story stands inside the scene text and has no file of its own.
    EXPECT_EQ(h.log().Count("story: the scene's assets at /assets/story:s/blocks/0/commands/5: 'step' is not divided by "
                            "zero; it keeps its value"),
              1);
}

TEST(Flowchart, CallWaitsForItsBlockOrNotAndJumpLeavesTheBlock) {
    Harness h(RegisterTestTypes);
    // A Call waits for its block unless it says "wait": false, so the first call of "Slowly" holds
    // Main and the second does not.
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"blocks": [
        {"name": "Main", "event": "start", "commands": [
          {"command": "Call", "block": "Slowly"},
          {"command": "Log", "text": "after waited call"},
          {"command": "Call", "block": "Slowly", "wait": false},
          {"command": "Log", "text": "after quick call"},
          {"command": "Jump", "block": "Elsewhere"},
          {"command": "Log", "text": "never"}]},
        {"name": "Slowly", "commands": [
          {"command": "Log", "text": "slowly begins"},
          {"command": "Wait", "seconds": 0.5},
          {"command": "Log", "text": "slowly ends"}]},
        {"name": "Elsewhere", "commands": [{"command": "Log", "text": "elsewhere"}]}]})")));
    h.Frame();
    // Main is held by its first Call, and "Slowly" by its own wait, so one line is all the first
    // frame gives.
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"slowly begins"}));
    h.RunUntil(0.5);
    // When "Slowly" ends, Main goes on in the same frame. The second Call runs "Slowly" up to its
    // wait before returning, which is why "slowly begins" comes before "after quick call"; then
    // the Jump runs "Elsewhere" at once.
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"slowly begins", "slowly ends", "after waited call",
                                                         "slowly begins", "after quick call", "elsewhere"}));
    // The second run of "Slowly" outlives its caller: Main has left through the Jump, and that
    // does not stop a block it called without waiting.
    EXPECT_TRUE(FlowchartOf(h).IsBlockRunning("Slowly"));
    EXPECT_FALSE(FlowchartOf(h).IsBlockRunning("Main"));
    // The second run began at 0.5 and waits half a second, so it ends here and brings the count of
    // "slowly ends" to 2.
    h.RunUntil(1);
    EXPECT_EQ(h.log().Count("never"), 0);
    EXPECT_EQ(h.log().Count("slowly ends"), 2);
}

TEST(Flowchart, AJumpLoopWithoutAWaitIsStoppedInsteadOfHanging) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"variables": {"n": {"type": "int"}}, "blocks": [
        {"name": "Loop", "event": "start", "commands": [
          {"command": "SetVariable", "variable": "n", "operator": "+=", "value": 1},
          {"command": "Jump", "block": "Loop"}]}]})")));
    h.Frame();
    EXPECT_TRUE(h.log().Contains("story: block 'Loop' ran 10000 commands in one frame without waiting; it is stopped"));
    EXPECT_FALSE(FlowchartOf(h).HasExecutingBlocks());
    // One turn of the loop is two commands, SetVariable and Jump, so the limit of 10000 commands
    // allows 5000 turns. The count has to carry on across the Jump, or the limit would never be
    // reached.
    EXPECT_EQ(FlowchartOf(h).GetIntegerVariable("n"), 5000);
}

TEST(Flowchart, InvokeReachesTheOperationWithItsArgument) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"variables": {"label": {"type": "string", "value": "from a variable"}},
        "blocks": [{"name": "Main", "event": "start", "commands": [
          {"command": "Invoke", "target": "@Target", "call": "Recorder.Ping"},
          {"command": "Invoke", "target": "@Target", "call": "Recorder.SetCount", "arg": 12},
          {"command": "Invoke", "target": "@Target", "call": "Recorder.SetLevel", "arg": 2},
          {"command": "Invoke", "target": "@Target", "call": "Recorder.SetLabel", "arg": "一行"},
          {"command": "SetVariable", "variable": "label", "value": "changed"},
          {"command": "Invoke", "target": "@Target", "call": "Recorder.SetLabel", "arg": {"variable": "label"}}]}]})")));
    h.Frame();
    // The whole number 2 is accepted for the float parameter and prints as "2". The last call gets
    // "changed" and not the declared text, since a variable argument is read when its command runs
    // and not when the story is loaded.
    EXPECT_EQ(RecorderOf(h).calls,
              (std::vector<std::string>{"Ping", "SetCount 12", "SetLevel 2", "SetLabel 一行", "SetLabel changed"}));
}

TEST(Flowchart, ACustomCommandThatContinuesASecondLaterHoldsItsBlock) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"variables": {"who": {"type": "string", "value": "トリ"}},
        "blocks": [{"name": "Talk", "event": "message", "message": "talk", "commands": [
          {"command": "Slow", "recorder": "@Target", "text": "{$who}です"},
          {"command": "Invoke", "target": "@Target", "call": "Recorder.Ping"}]}]})")));
    h.Input("0.5 call Story Flowchart.SendMessage talk");
    // The command was entered at 0.5 and continues a second later, so at 1.4 only its opening line
    // is there and the Invoke behind it has not run.
    h.RunUntil(1.4);
    EXPECT_EQ(RecorderOf(h).calls, (std::vector<std::string>{"slow トリです"}));
    h.RunUntil(1.5);
    // "slow done" and "Ping" arrive in the same frame: the command's Continue lets the block go
    // straight on to the next command.
    EXPECT_EQ(RecorderOf(h).calls, (std::vector<std::string>{"slow トリです", "slow done", "Ping"}));
    EXPECT_FALSE(FlowchartOf(h).HasExecutingBlocks());

    // The loaded program keeps the command with the name, category and help given when it was
    // registered, and with the place where it stands in the story.
    const engine::Command& slow = *FlowchartOf(h).program()->blocks[0].commands[0];
    EXPECT_EQ(slow.typeName(), "Slow");
    EXPECT_EQ(slow.category(), "Test");
    EXPECT_EQ(slow.helpText(), "Waits a second.");
    EXPECT_EQ(slow.place(), "the scene's assets at /assets/story:s/blocks/0/commands/0");
}

TEST(Flowchart, StoppingABlockStopsItsHoldingCommandForGood) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"blocks": [{"name": "Talk", "event": "start", "commands": [
          {"command": "Slow", "recorder": "@Target", "text": "line"},
          {"command": "Invoke", "target": "@Target", "call": "Recorder.Ping"}]}]})")));
    h.Frame();
    // Stopping calls OnStopped on the command that holds the block, which records "slow stopped".
    FlowchartOf(h).StopAllBlocks();
    // Two seconds is well past the command's one second. If its delayed call had survived the
    // stop, "slow done" and then "Ping" would be in the list.
    h.Seconds(2);
    EXPECT_EQ(RecorderOf(h).calls, (std::vector<std::string>{"slow line", "slow stopped"}));
}

TEST(Flowchart, DeactivatingTheFlowchartStopsItsBlocks) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"blocks": [{"name": "Main", "event": "start", "commands": [
          {"command": "Wait", "seconds": 0.5}, {"command": "Log", "text": "late"}]}]})")));
    h.Frame();
    // No frame runs between the two calls, so the block has to be stopped by the deactivation
    // itself and not by a later update that finds the entity inactive.
    h.Find("Story")->SetActive(false);
    h.Find("Story")->SetActive(true);
    // One second is enough to show both failures: a wait that resumed would end at 0.5 s, and a
    // start event that fired again would finish its new wait half a second from now.
    h.Seconds(1);
    EXPECT_FALSE(h.log().Contains("late"));
}

TEST(Flowchart, UndeclaredVariablesReadAsDefaultsAndAreLoggedOnce) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"variables": {"f": {"type": "float", "value": 2}},
        "blocks": [{"name": "Main", "commands": []}]})")));
    h.Frame();
    auto& f = FlowchartOf(h);
    EXPECT_FALSE(f.GetBooleanVariable("TalkingNow"));
    EXPECT_FALSE(f.GetBooleanVariable("TalkingNow"));
    // The write is dropped and does not declare the variable, so the read after it still gives
    // false.
    f.SetBooleanVariable("TalkingNow", true);
    EXPECT_FALSE(f.GetBooleanVariable("TalkingNow"));
    // There is no conversion between types: the stored 2 does not come back as an int, and the
    // failed read leaves the float as it was for the next line.
    EXPECT_EQ(f.GetIntegerVariable("f"), 0) << "a float read as an int gives the default";
    EXPECT_FLOAT_EQ(f.GetFloatVariable("f"), 2.0f);
    // Three reads and one write touched the name; together they give a single line.
    EXPECT_EQ(h.log().Count("story: variable 'TalkingNow' is not declared in the scene's assets; it reads as the "
                            "default and writes to it are ignored"),
              1);
    EXPECT_EQ(h.log().Count("story: variable 'f' is float, not int; it reads as the default and writes to it are "
                            "ignored"),
              1);
}

}  // namespace
