// Story files: global variables across a scene load, and every kind of broken story refusing the scene
// with the story file and the JSON pointer of the fault.
#include <gtest/gtest.h>

#include "tests/engine/story/StoryFixture.hpp"

using engine::test::Harness;
using namespace storytest;

namespace {

// Drives whole scenes through a Harness and checks what the story loader reports and what the
// story's own Log lines prove about execution. Sound stories are followed by their log text and
// flowchart variables, while broken ones must yield exactly one error and leave no trace of having
// run. Faults in story files on disk and in stories written inline in a scene take different
// paths: the first names the file, the second a place under the scene's assets. StoryAround and
// SceneWith build the inline ones, so a case supplies only its faulty piece.
std::string AllErrors(const std::vector<engine::LoadError>& errors) { return engine::FormatErrors(errors); }

TEST(StoryFile, AGlobalVariableKeepsItsValueAcrossASceneLoadWhileALocalOneStartsAgain) {
    // The content folder is needed because both scenes are found by name, the second one by the
    // running story itself.
    Harness h(RegisterTestTypes, FixtureContent());
    ASSERT_TRUE(h.LoadFile("first"));
    h.RunUntil(0.5);  // the story asks for the next scene here; it loads at the end of the frame
    // The load happened at the end of the previous frame, so the second scene's story needs this
    // one to write its line.
    h.Frame();
    EXPECT_EQ(h.runtime().sceneName(), "second");
    EXPECT_TRUE(h.log().Contains("first: LogHP 100, visits 0"));
    // LogHP arrives as 62.5, not the 100 logged by the first scene, so the value was carried over.
    // visits reads 0 in both lines because it is local.
    EXPECT_TRUE(h.log().Contains("second: LogHP 62.5, visits 0"));
    EXPECT_FLOAT_EQ(FlowchartOf(h).GetFloatVariable("LogHP"), 62.5f);
}

TEST(StoryFile, ABrokenStoryFileFailsTheSceneWithTheFileAndPlace) {
    Harness h(RegisterTestTypes, FixtureContent());
    std::vector<engine::LoadError> errors;
    EXPECT_FALSE(h.runtime().LoadScene("broken", errors));
    // An assertion rather than an expectation, since errors[0] is read next and would be out of
    // range on an empty vector.
    ASSERT_EQ(errors.size(), 1u) << AllErrors(errors);
    // An error has two places: pointer leads to the scene field that refers to the story, while
    // the message carries the story file and the pointer inside it.
    EXPECT_EQ(errors[0].pointer, "/entities/0/components/0/fields/story");
    std::string storyFile = engine::test::FixturePath("engine/story/fixtures/content") + "/story/broken.json";
    EXPECT_EQ(errors[0].message,
              storyFile + " at /blocks/0/commands/1/value: variable 'count' is int; a string value does not fit");
    // Runs a few frames so that a start block would have had time to log "ran" if the failed load
    // had left the story alive.
    h.Frame(3);
    EXPECT_FALSE(h.log().Contains("ran")) << "a broken story does not start";

    // The same vector is passed to each load, so it is emptied to make the next size check count
    // that load's faults alone.
    errors.clear();
    EXPECT_FALSE(h.runtime().LoadScene("notjson", errors));
    ASSERT_EQ(errors.size(), 1u);
    // Only a part of the message is matched: the folder before it depends on where the fixtures
    // lie, and the parser's own wording may follow it.
    EXPECT_NE(errors[0].message.find("/story/notjson.json: not valid JSON: line 3"), std::string::npos)
        << errors[0].message;

    errors.clear();
    // The scene is given as text because only the reference matters here: its ".." must be refused
    // as a path, before the question of what it points to.
    EXPECT_FALSE(h.runtime().LoadSceneText(
        R"({"entities": [{"name": "S", "components": [{"type": "Flowchart", "fields": {"story": "story:../scenes/first"}}]}]})",
        "escape.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("must stay inside the content folder"), std::string::npos) << errors[0].message;
}

// One broken command (or block, or variable) in an otherwise sound story.
std::string StoryAround(std::string_view commands, std::string_view extraBlocks = "") {
    // The sound Log comes first, so the inserted command is always /blocks/0/commands/1, and "ran"
    // would show that the block started. Main and Hello are blocks 0 and 1, which puts an extra
    // block at /blocks/2. The pieces are pasted in as raw JSON: commands must not be empty, as a
    // comma precedes it, and extraBlocks must bring its own leading comma.
    return std::string(R"({"variables": {"count": {"type": "int"}, "flag": {"type": "bool"}}, "blocks": [
        {"name": "Main", "event": "start", "commands": [{"command": "Log", "text": "ran"}, )") +
           std::string(commands) + R"(]},
        {"name": "Hello", "event": "message", "message": "hello", "commands": []})" +
           std::string(extraBlocks) + "]}";
}

TEST(StoryFile, EachKindOfFaultIsReportedAtItsPlace) {
    struct Case {
        std::string story;
        // Empty when the fault is the story as a whole, as with the missing "blocks" array.
        const char* pointer;  // inside the scene's assets
        const char* message;
    } cases[] = {
        {StoryAround(R"({"command": "Lgo", "text": "x"})"), "/blocks/0/commands/1/command",
         "unknown command 'Lgo'; did you mean 'Log'?"},
        {StoryAround(R"({"command": "SetVariable", "variable": "cout", "value": 1})"), "/blocks/0/commands/1/variable",
         "variable 'cout' is not declared in the story's \"variables\"; did you mean 'count'?"},
        {StoryAround(R"({"command": "SetVariable", "variable": "flag", "operator": "+=", "value": true})"),
         "/blocks/0/commands/1/operator", "a bool variable is only set with ="},
        {StoryAround(R"({"command": "If", "variable": "count", "value": "many"}, {"command": "End"})"),
         "/blocks/0/commands/1/value", "variable 'count' is int and cannot be compared with a string value"},
        {StoryAround(R"({"command": "Call", "block": "Mian"})"), "/blocks/0/commands/1/block",
         "no block named 'Mian'; did you mean 'Main'?"},
        {StoryAround(R"({"command": "SendMessage", "message": "helo"})"), "/blocks/0/commands/1/message",
         "no block of this story answers message 'helo'; did you mean 'hello'?"},
        {StoryAround(R"({"command": "SendMessage", "message": "hello", "target": "@Target"})"),
         "/blocks/0/commands/1/target", "entity 'Target' has no component of the type this field needs"},
        {StoryAround(R"({"command": "Invoke", "target": "@Target", "call": "Recorder.Pong"})"),
         "/blocks/0/commands/1/call", "Recorder has no operation 'Pong'; did you mean 'Ping'?"},
        {StoryAround(R"({"command": "Invoke", "target": "@Target", "call": "Sound.Play"})"), "/blocks/0/commands/1/call",
         "entity 'Target' has no Sound component"},
        {StoryAround(R"({"command": "Invoke", "target": "@Nobody", "call": "Recorder.Ping"})"),
         "/blocks/0/commands/1/target", "entity path 'Nobody' not found"},
        {StoryAround(R"({"command": "Invoke", "target": "@Target", "call": "Recorder.SetCount", "arg": "many"})"),
         "/blocks/0/commands/1/arg", "Recorder.SetCount takes int, not string"},
        {StoryAround(R"({"command": "Invoke", "target": "@Target", "call": "Recorder.SetCount"})"),
         "/blocks/0/commands/1", "Recorder.SetCount takes an argument of type int; add \"arg\""},
        {StoryAround(R"({"command": "Invoke", "target": "@Target", "call": "Recorder.Ping", "arg": 1})"),
         "/blocks/0/commands/1/arg", "Recorder.Ping takes no argument"},
        {StoryAround(R"({"command": "LoadScene", "scene": "nowhere"})"), "/blocks/0/commands/1/scene",
         "scene 'nowhere' not found"},
        {StoryAround(R"({"command": "Wait", "seconds": -1})"), "/blocks/0/commands/1/seconds",
         "a wait lasts zero or more seconds"},
        {StoryAround(R"({"command": "If", "variable": "flag"})"), "/blocks/0/commands/1", "If without an End after it"},
        {StoryAround(R"({"command": "Else"})"), "/blocks/0/commands/1", "Else without an If before it"},
        {StoryAround(R"({"command": "If", "variable": "flag"}, {"command": "Else"}, {"command": "ElseIf", "variable": "flag"}, {"command": "End"})"),
         "/blocks/0/commands/3", "ElseIf after the Else of the If at 1"},
        {StoryAround(R"({"command": "Slow", "text": "no recorder"})"), "/blocks/0/commands/1",
         "Slow needs its \"recorder\""},
        {StoryAround(R"({"command": "Slow", "recordr": "@Target"})"), "/blocks/0/commands/1/recordr",
         "unknown field 'recordr' of Slow; did you mean 'recorder'?"},
        {StoryAround(R"({"command": "Slow", "recorder": "@Story"})"), "/blocks/0/commands/1/recorder",
         "entity 'Story' has no component of the type this field needs"},
        {StoryAround(R"({"command": "Slow", "recorder": "@Target", "text": {"variable": "flag"}})"),
         "/blocks/0/commands/1/text", "variable 'flag' is bool; string is needed here"},
        {StoryAround(R"({"command": "Log", "text": "x"})", R"(, {"name": "Main", "commands": []})"), "/blocks/2",
         "block name 'Main' is already used by /blocks/0"},
        {StoryAround(R"({"command": "Log", "text": "x"})", R"(, {"name": "Late", "event": "message", "commands": []})"),
         "/blocks/2", "a block with event \"message\" needs the \"message\" that starts it"},
        {R"({"variables": {"x": {"type": "double"}}, "blocks": []})", "/variables/x",
         "a variable is {\"type\": \"bool\" | \"int\" | \"float\" | \"string\"[, \"value\": ...][, \"scope\": \"local\" | \"global\"]}"},
        {R"({"variables": {"x": {"type": "int", "value": 1.5}}, "blocks": []})", "/variables/x/value",
         "expected a value of type int here, not a number"},
        {R"({"blocks": [], "chapters": []})", "/chapters",
         "unknown member 'chapters' of a story; expected variables, blocks, comment"},
        {R"({"variables": {}})", "", "a story needs a \"blocks\" array"},
    };
    for (const auto& c : cases) {
        // A new Harness for each case keeps log lines and global variables of one story away from
        // the next.
        Harness h(RegisterTestTypes);
        auto errors = h.LoadTextErrors(SceneWith(c.story));
        // For the misspelt "Lgo" the place becomes /assets/story:s/blocks/0/commands/1/command,
        // followed by a colon and the message.
        std::string expected = std::string("inline.json at /entities/0/components/0/fields/story: the scene's assets at "
                                           "/assets/story:s") +
                               c.pointer + ": " + c.message;
        ASSERT_EQ(errors.size(), 1u) << c.story << "\n" << AllErrors(errors);
        // Compares only the beginning, so an error may go on after the expected words. A shorter
        // one still fails, because substr then returns all of it.
        EXPECT_EQ(errors[0].ToString().substr(0, expected.size()), expected) << c.story;
        h.Frame();
        EXPECT_FALSE(h.log().Contains("ran")) << "a broken story does not start: " << c.story;
    }
}

TEST(StoryFile, AGlobalDeclaredWithAnotherTypeThanBeforeIsAFault) {
    Harness h(RegisterTestTypes, FixtureContent());
    ASSERT_TRUE(h.LoadFile("first"));
    h.Frame();
    // Loaded into the same Harness on purpose: the clash exists only because the first scene's
    // story already made LogHP a float global. The empty "blocks" array keeps the story otherwise
    // sound, leaving the type as its single fault.
    auto errors = h.LoadTextErrors(SceneWith(R"({"variables": {"LogHP": {"type": "bool", "scope": "global"}}, "blocks": []})"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("/variables/LogHP: global variable 'LogHP' is already float"), std::string::npos)
        << errors[0].message;
}

}  // namespace
