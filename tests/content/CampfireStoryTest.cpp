// The story in the game's own campfire: the first start from an empty save, with the prologue's
// picture-book page and lines, and the first chapter bought at its price button and read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "tests/content/story/StoryPlay.hpp"

namespace {

using storyplay::Play;

std::string EmptyDataDir(const std::string& name) {
    std::string dir = ::testing::TempDir() + "emberisle-campfire-story-" + name;
    std::filesystem::remove_all(dir);
    return dir;
}

struct CampfireStory : ::testing::Test {
    Play p{storyplay::Island(EmptyDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name()),
                             "2026-12-23T20:00:00+09:00", 2)};
    engine::test::Harness& h = p.h();

    void SetUp() override { ASSERT_TRUE(p.Load("campfire")); }

    game::Counter& counter() { return *h.Get<game::Counter>("Game/Counter"); }
    game::KaihouLevel& levels() { return *h.Get<game::KaihouLevel>("Game/KaihouLevel"); }
    bool Shown(const std::string& path) {
        engine::Entity* e = h.Find(path);
        return e && e->activeInHierarchy();
    }
    void Tap(const std::string& path, double settle = 0.3) {
        p.At(0.1, "tap " + path);
        h.Seconds(0.1 + settle);
    }
    // The open page has its close button in focus, so Enter closes it as a tap on the button does.
    void ClosePage() {
        p.At(0.1, "press Submit");
        h.Seconds(0.5);
    }
    // The prologue as a player meets it: the page fades in, is closed, then every line is answered.
    void PassPrologue() {
        h.Seconds(1);
        ClosePage();
        p.Talk();
    }
};

TEST_F(CampfireStory, AFirstStartShowsTheProloguePageAndItsLinesEndInTheStartCheck) {
    h.Frame(2);
    EXPECT_EQ(levels().storyLv, 0);
    EXPECT_TRUE(p.Var("TalkingNow")) << "the prologue page waits";
    EXPECT_FALSE(p.Var("pushStart"));
    h.Seconds(1);
    EXPECT_FLOAT_EQ(h.Get<engine::CanvasGroup>("UI/Book/Page1")->alpha, 1.0f);

    std::vector<std::string> spoken;
    p.each = [&] {
        const std::string& line = h.Get<engine::Text>("Speech/SayText")->GetText();
        if (!line.empty() && (spoken.empty() || spoken.back() != line)) spoken.push_back(line);
    };
    ClosePage();
    EXPECT_TRUE(h.log().Contains("図鑑閉じた"));
    p.Talk();
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(spoken.front(), "……あたたかい。");
    EXPECT_EQ(spoken.size(), 6u);
    EXPECT_EQ(levels().storyLv, -1);
    EXPECT_TRUE(p.Var("pushStart"));
    EXPECT_TRUE(p.Var("HaveItem0")) << "the cup of rainwater";
    EXPECT_FALSE(p.Var("TalkingNow"));
    EXPECT_FLOAT_EQ(h.Get<engine::CanvasGroup>("UI/Book/Page1")->alpha, 0.0f);
}

TEST_F(CampfireStory, TheFirstChapterIsPaidAtItsReadButtonAndUnlocksFishing) {
    PassPrologue();
    ASSERT_EQ(levels().storyLv, -1);
    auto* price = h.Get<engine::Button>("UI/StoryMenu/Chapters/Chapter1/Offer/PriceButton");
    for (int i = 0; i < 4; ++i) p.At((i + 0.5) / 30.0, "call Game/Counter Counter.CountKinomi");
    h.Seconds(0.5);
    EXPECT_FALSE(price->interactable) << "four nuts are one short";
    p.At(0.1, "call Game/Counter Counter.CountKinomi");
    h.Seconds(0.3);
    EXPECT_TRUE(price->interactable);

    Tap("UI/MenuBar/Entries/StoryEntry", 0.5);
    Tap("UI/StoryMenu/Chapters/Chapter1/Offer/PriceButton");
    ASSERT_TRUE(Shown("UI/StoryMenu/Chapters/Chapter1/Opened"));
    EXPECT_EQ(counter().scoreKinomi, 5) << "the price button only opens the chapter";
    Tap("UI/StoryMenu/Chapters/Chapter1/Opened/Read");
    EXPECT_TRUE(p.Var("TalkingNow"));
    EXPECT_EQ(counter().scoreKinomi, 0);
    p.Talk();
    EXPECT_EQ(levels().storyLv, 1);
    EXPECT_TRUE(p.Var("story1"));
    EXPECT_TRUE(p.Var("HaveItem1")) << "the seed from the nut";
    EXPECT_TRUE(h.Get<engine::Button>("UI/MenuBar/Entries/FishingEntry")->interactable);
    EXPECT_TRUE(Shown("UI/StoryMenu/Chapters/Chapter2"));
    EXPECT_FALSE(p.Var("TalkingNow"));

    // Read again, the chapter costs nothing and only offers a line.
    for (int i = 0; i < 5; ++i) p.At((i + 0.5) / 30.0, "call Game/Counter Counter.CountKinomi");
    h.Seconds(0.5);
    Tap("UI/StoryMenu/Chapters/Chapter1/Opened/Read");
    p.Talk();
    EXPECT_EQ(counter().scoreKinomi, 5);
    EXPECT_EQ(levels().storyLv, 1);
}

}  // namespace
