// Every story file loads in the scene that runs it, and a story with a broken reference is refused with
// the story file and the place of the fault.
#include <fstream>
#include <sstream>

#include "tests/content/story/StoryPlay.hpp"

namespace {

using storyplay::Config;
using storyplay::MakeContent;

// Binary mode keeps the bytes as they are on disk, so the exact text searches below match. A file
// that cannot be opened gives an empty string, and the search for the text to replace then stops
// the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Joined(const std::vector<engine::LoadError>& errors) {
    std::string all;
    for (const auto& e : errors) all += e.file + " at " + e.pointer + ": " + e.message + "\n";
    return all;
}

TEST(StoryFiles, EachStoryLoadsInItsSceneWithoutAFault) {
    std::string content = EMBERISLE_CONTENT_DIR;
    for (const char* scene : {"campfire", "explore_walk", "explore_dance", "explore_puzzle", "explore_sea"}) {
        SCOPED_TRACE(scene);
        engine::test::Harness h(game::RegisterAllTypes, Config(content));
        ASSERT_TRUE(h.LoadFile(content + "/scenes/" + scene + ".json"));
        h.Frame();
        ASSERT_TRUE(h.Get<engine::Flowchart>("Story") || h.Get<engine::Flowchart>("Game/Story"));
        // A search from the end that may only match at position 0 is a prefix test, so a line with
        // "story:" further in does not count as a fault.
        for (const auto& line : h.log().lines()) EXPECT_EQ(line.rfind("story:", 0), std::string::npos) << line;
    }
}

// One way to damage the story: the text `from` is swapped for `to`, and loading must then fail
// with `expected` in its message.
struct Broken {
    const char* what;
    const char* from;
    const char* to;
    const char* expected;  // part of the message
};

TEST(StoryFiles, ABrokenReferenceIsRefusedWithTheFileAndThePlace) {
    const Broken cases[] = {
        {"operation", "KaihouLevel.FishingKaihou", "KaihouLevel.FishingKaihu", "did you mean 'FishingKaihou'"},
        {"entity", "\"@Game/Counter\"", "\"@Game/Countr\"", "Game/Countr"},
        {"block", "\"block\": \"CreditsRoll\"", "\"block\": \"CreditRoll\"", "did you mean 'CreditsRoll'"},
        {"scene", "\"scene\": \"explore_sea\"", "\"scene\": \"explore_ocean\"", "explore_ocean"},
    };
    std::string story = ReadFile(std::string(EMBERISLE_CONTENT_DIR) + "/story/main.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string broken = story;
        // Only the first occurrence is damaged. If the story no longer holds the text, the
        // assertion stops here, since an undamaged story would say nothing about the refusal.
        std::size_t at = broken.find(c.from);
        ASSERT_NE(at, std::string::npos);
        broken.replace(at, std::string(c.from).size(), c.to);
        // The case name becomes part of the folder name, so each case loads from a content folder
        // of its own.
        std::string content = MakeContent(std::string("broken-") + c.what, broken);
        engine::test::Harness h(game::RegisterAllTypes, Config(content));
        std::vector<engine::LoadError> errors;
        EXPECT_FALSE(h.runtime().LoadScene(content + "/scenes/campfire.json", errors));
        std::string all = Joined(errors);
        // Both searches run over the joined text of all errors, so the place and the message may
        // come from different errors, in any order.
        EXPECT_NE(all.find("story/main.json at /blocks/"), std::string::npos) << all;
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

}  // namespace
