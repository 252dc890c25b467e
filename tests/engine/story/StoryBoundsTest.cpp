// What a story may ask of the game is checked when it loads: scene names stay inside content/scenes/,
// and arguments fit the parameter of the operation they go to. A run-time failure names the story.
#include <gtest/gtest.h>

#include "tests/engine/story/StoryFixture.hpp"

using engine::test::Harness;
using namespace storytest;

namespace {

// Wraps one command, given as JSON text, in a story that logs "ran" first. The command under test
// is therefore at index 1, and a missing "ran" shows that the whole story was refused, not just
// stopped at the bad command.
std::string OneCommand(std::string_view command) {
    return std::string(R"({"blocks": [{"name": "Main", "event": "start", "commands": [{"command": "Log", "text": "ran"}, )") +
           std::string(command) + "]}]}";
}

// The range must be checked before the number is narrowed: 4294967301 is 2^32 + 5, and cut to 32
// bits it would arrive as a plausible 5. 2147483648 misses the int range by just one.
TEST(StoryBounds, ScenesOutsideTheSceneFolderAndArgumentsOutsideTheirParameterAreFaults) {
    const char* notAName = "is not a scene name; a story names a scene of content/scenes/ without folders or '..'";
    // The pointer is added to the path of the command, so each fault must name the exact field at
    // fault.
    struct Case {
        std::string command;
        std::string pointer;
        std::string message;
    } cases[] = {
        {R"({"command": "LoadScene", "scene": "/etc/passwd"})", "/scene", std::string("'/etc/passwd' ") + notAName},
        {R"({"command": "LoadScene", "scene": "../../../../etc/passwd"})", "/scene",
         std::string("'../../../../etc/passwd' ") + notAName},
        {R"({"command": "LoadScene", "scene": "../story/first"})", "/scene", std::string("'../story/first' ") + notAName},
        {R"({"command": "LoadScene", "scene": "broken.json"})", "/scene", std::string("'broken.json' ") + notAName},
        {R"({"command": "LoadScene", "scene": "C:broken"})", "/scene", std::string("'C:broken' ") + notAName},
        {R"({"command": "LoadScene", "scene": "nowhere"})", "/scene", "scene 'nowhere' not found"},
        {R"({"command": "Invoke", "target": "@Target", "call": "Recorder.SetCount", "arg": 4294967301})", "/arg",
         "Recorder.SetCount takes int; 4294967301 is outside the range of int, -2147483648 to 2147483647"},
        {R"({"command": "Invoke", "target": "@Target", "call": "Recorder.SetCount", "arg": 2147483648})", "/arg",
         "Recorder.SetCount takes int; 2147483648 is outside the range of int, -2147483648 to 2147483647"},
        {R"({"command": "Invoke", "target": "@Target", "call": "Recorder.SetCount", "arg": 1.5})", "/arg",
         "Recorder.SetCount takes int; 1.5 is not a whole number"},
        {R"({"command": "Invoke", "target": "@Target", "call": "Recorder.SetLevel", "arg": 1e300})", "/arg",
         "Recorder.SetLevel takes float; 1e+300 is outside the range of float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Harness h(RegisterTestTypes, FixtureContent());
        auto errors = h.LoadTextErrors(SceneWith(OneCommand(c.command)));
        ASSERT_EQ(errors.size(), 1u) << engine::FormatErrors(errors);
        std::string expected = "the scene's assets at /assets/story:s/blocks/0/commands/1" + c.pointer + ": " + c.message;
        // Only the start is compared, which leaves the message free to go on after the expected
        // text.
        EXPECT_EQ(errors[0].message.substr(0, expected.size()), expected) << errors[0].message;
        // A frame gives a story that was wrongly accepted the chance to run its start event and
        // log "ran".
        h.Frame();
        EXPECT_FALSE(h.log().Contains("ran"));
    }
}

TEST(StoryBounds, AFloatVariableBeyondTheFloatRangeIsAFault) {
    Harness h(RegisterTestTypes);
    // 1e300 is a valid JSON number and fits a double, but a float ends near 3.4e38.
    auto errors = h.LoadTextErrors(SceneWith(R"({"variables": {"x": {"type": "float", "value": 1e300}}, "blocks": []})"));
    ASSERT_EQ(errors.size(), 1u) << engine::FormatErrors(errors);
    EXPECT_NE(errors[0].message.find("/assets/story:s/variables/x/value: "), std::string::npos) << errors[0].message;
}

// The counterpart to the faults above: both ends of the int range are accepted.
TEST(StoryBounds, ArgumentsAtTheEndsOfTheirRangeArriveAsWritten) {
    Harness h(RegisterTestTypes);
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"blocks": [{"name": "Main", "event": "start", "commands": [
        {"command": "Invoke", "target": "@Target", "call": "Recorder.SetCount", "arg": 2147483647},
        {"command": "Invoke", "target": "@Target", "call": "Recorder.SetCount", "arg": -2147483648},
        {"command": "Invoke", "target": "@Target", "call": "Recorder.SetLevel", "arg": 4294967301}]}]})")));
    h.Frame();
    // At 2^32 floats lie 512 apart, so 4294967301 becomes 4294967296. Losing precision is accepted
    // for a float parameter; only leaving its range is a fault.
    EXPECT_EQ(RecorderOf(h).calls,
              (std::vector<std::string>{"SetCount 2147483647", "SetCount -2147483648", "SetLevel 4294967296"}));
}

// The name "broken" passes the check at load, so the story starts and the failure comes only when
// the command runs. By then the log is the place where it shows, and the line must lead back to
// the command and its block.
TEST(StoryBounds, ASceneThatFailsToLoadAtRunTimeIsReportedWithTheStoryAndBlock) {
    Harness h(RegisterTestTypes, FixtureContent());
    ASSERT_TRUE(h.LoadText(SceneWith(R"({"blocks": [{"name": "Leave", "event": "start", "commands": [
        {"command": "LoadScene", "scene": "broken"}]}]})")));
    h.Frame(2);
    // Ends at "not loaded:" because the reason that follows is not part of this check.
    std::string expected = "story: the scene's assets at /assets/story:s/blocks/0/commands/0 (block 'Leave'): scene '" +
                           engine::test::FixturePath("engine/story/fixtures/content") + "/scenes/broken.json' not loaded:";
    bool found = false;
    for (const auto& line : h.log().lines()) found = found || line.rfind(expected, 0) == 0;
    EXPECT_TRUE(found) << expected;
    // A failed load leaves the current scene in place.
    EXPECT_EQ(h.runtime().sceneName(), "inline");
}

}  // namespace
