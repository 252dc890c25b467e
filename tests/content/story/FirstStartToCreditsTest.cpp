// The whole story from an empty save to the credits: the prologue page, each chapter opened at its story
// panel and paid in nuts, the four exploration scenes finished, the blue note, the shop's first item paid
// in fish, the last chapter and its credits, then the credits again from the thinking prompt.
#include "game/core/Counter.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "tests/content/story/StoryPlay.hpp"

namespace {

using storyplay::Play;

class FirstStartToCredits : public ::testing::Test {
protected:
    Play p{"credits"};

    game::Counter* counter() { return p.h().Get<game::Counter>("Game/Counter"); }
    game::KaihouLevel* levels() { return p.h().Get<game::KaihouLevel>("Game/KaihouLevel"); }
    bool Shown(const std::string& path) {
        engine::Entity* e = p.h().Find(path);
        return e && e->activeInHierarchy();
    }
    void Held(std::initializer_list<int> held) {
        for (int i = 0; i < 12; ++i) {
            bool want = std::find(held.begin(), held.end(), i) != held.end();
            EXPECT_EQ(p.Var("HaveItem" + std::to_string(i)), want) << "item " << i;
        }
    }
    // Nuts as a harvest counts them, one a frame (a new game gains one a harvest).
    void Harvest(int nuts) {
        for (int i = 0; i < nuts; ++i) p.At((i + 0.5) / 30.0, "call Game/Counter Counter.CountKinomi");
        p.h().Seconds(nuts / 30.0 + 0.1);
        ASSERT_EQ(counter()->scoreKinomi, nuts);
    }
    // The price button of story panel n, then the chapter's read button.
    void OpenChapter(int n) {
        std::string panel = "UI/Story/Panel" + std::to_string(n);
        ASSERT_TRUE(Shown(panel));
        p.At(0.1, "tap " + panel + "/Buttons/Price");
        p.h().Seconds(0.3);
        ASSERT_TRUE(Shown(panel + "/Chapter")) << "the price button opens the chapter once the nuts are there";
        p.At(0.1, "tap " + panel + "/Chapter/Read");
        p.h().Seconds(0.2);
    }
};

TEST_F(FirstStartToCredits, EveryChapterIsPaidAndEveryExplorationFinished) {
    ASSERT_TRUE(p.Load("campfire"));
    p.h().Frame(2);
    EXPECT_EQ(levels()->storyLv, 0);
    EXPECT_TRUE(p.Var("TalkingNow")) << "the prologue page waits";
    p.At(0.5, "tap UI/Book/Page1/Close");
    p.h().Seconds(1);
    p.Talk();
    EXPECT_EQ(levels()->storyLv, -1);
    EXPECT_TRUE(p.Var("pushStart"));
    Held({0});

    // Chapter 1: five nuts, fishing.
    Harvest(5);
    OpenChapter(1);
    p.Talk();
    EXPECT_EQ(counter()->scoreKinomi, 0);
    EXPECT_EQ(levels()->storyLv, 1);
    EXPECT_TRUE(p.Var("story1"));
    EXPECT_TRUE(Shown("UI/Story/Panel2"));
    Held({0, 1});

    // Chapter 2: ten nuts, the items, the walk to the well.
    Harvest(10);
    OpenChapter(2);
    p.TalkUntilScene("explore_walk");
    storyplay::PlayWalk(p);
    p.Talk();  // the walk's epilogue by the fire
    EXPECT_EQ(levels()->storyLv, 2) << "the level survives the way there and back";
    EXPECT_EQ(counter()->scoreKinomi, 0) << "and so does the payment";
    EXPECT_TRUE(Shown("UI/Story/Panel3"));
    Held({0, 1, 2, 3, 7});

    // Chapter 3: fifteen nuts, the pot, ディア's voice, the dance.
    Harvest(15);
    OpenChapter(3);
    p.TalkUntilScene("explore_dance");
    EXPECT_TRUE(p.h().log().Contains("item5を取得した"));
    storyplay::PlayDance(p);
    p.Talk();
    EXPECT_EQ(levels()->storyLv, 3);
    EXPECT_TRUE(Shown("UI/Menu/Pot"));
    Held({5, 6, 7});

    // Chapter 4: twenty nuts, the riddle.
    Harvest(20);
    OpenChapter(4);
    p.TalkUntilScene("explore_puzzle");
    storyplay::PlayPuzzle(p);
    p.Talk();
    EXPECT_EQ(levels()->storyLv, 4);
    Held({5, 6, 7, 8, 10});

    // Chapter 5: twenty-five nuts, the seabed and the key.
    Harvest(25);
    OpenChapter(5);
    p.TalkUntilScene("explore_sea");
    storyplay::PlaySea(p);
    p.Talk();
    EXPECT_EQ(levels()->storyLv, 5);
    EXPECT_TRUE(Shown("UI/BlueNote"));
    EXPECT_TRUE(Shown("UI/BirdWord"));
    EXPECT_FALSE(Shown("UI/Story/Panel6"));
    Held({5, 6, 7, 8, 10, 11});

    // The blue note: the last memory, and the last panel.
    p.At(0.1, "tap UI/BlueNote");
    p.h().Seconds(0.3);
    p.Talk();
    EXPECT_EQ(levels()->storyLv, 6);
    EXPECT_TRUE(p.Var("story6"));
    EXPECT_TRUE(Shown("UI/Story/Panel6"));
    Held({5, 6, 7, 8, 9, 10, 11});

    // The shop's first item, three fish.
    for (int i = 0; i < 3; ++i) p.At(0.1 * (i + 1), "call Game/Counter Counter.CountFish");
    p.h().Seconds(0.5);
    p.At(0.1, "tap UI/Shop/Shop1/Buttons/Price");
    p.At(0.3, "tap UI/Shop/Shop1/Chapter/Read");
    p.h().Seconds(0.5);
    p.Talk();
    EXPECT_EQ(levels()->itemLv, 1);
    EXPECT_EQ(counter()->scoreFish, 0);
    EXPECT_TRUE(Shown("UI/Shop/Item1"));

    // Chapter 6: thirty nuts, the sealed chamber, ディア whole again, the credits.
    Harvest(30);
    OpenChapter(6);
    p.Talk();
    EXPECT_EQ(counter()->scoreKinomi, 0);
    EXPECT_TRUE(p.Var("ending"));
    EXPECT_EQ(p.h().log().Count("credits"), 1);
    EXPECT_EQ(p.h().log().Count("credits end"), 1);
    EXPECT_FALSE(p.Var("TalkingNow"));
    Held({5, 6, 7, 8, 9});

    // The credits word in the thinking prompt rolls them again and brings the menu bar back.
    p.At(0.1, "call UI/Think/Input InputField.SetText クレジット");
    p.At(0.2, "call UI/Think ThinkSettings.TextAppare");
    p.h().Seconds(11);
    p.Talk();
    p.h().Seconds(1);
    EXPECT_EQ(p.h().log().Count("credits end"), 2);
    EXPECT_TRUE(Shown("UI/MenuBar/Close")) << "the menu bar is back";
}

}  // namespace

namespace {

// The saved game keeps the level but no items: a restart gives back what the reached chapters imply,
// and a chapter already told only offers its place again.
TEST(Restart, TheItemsOfTheReachedChaptersComeBackAndAToldChapterIsNotPaidAgain) {
    Play p("restart");
    engine::SettingsStore::Of(p.h().runtime()).SetInt("StoryLv", 3);
    engine::SettingsStore::Of(p.h().runtime()).SetInt("ScoreKinomi", 40);
    ASSERT_TRUE(p.Load("campfire"));
    p.h().Frame(2);
    p.Talk();
    EXPECT_EQ(p.h().Get<game::KaihouLevel>("Game/KaihouLevel")->storyLv, 3);
    EXPECT_FALSE(p.Var("TalkingNow")) << "no prologue after it was passed";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(p.Var("HaveItem" + std::to_string(i)), i == 5 || i == 7) << "item " << i;

    // The third chapter's panel again: no payment, the dance is offered once more.
    p.At(0.1, "tap UI/Story/Panel3/Buttons/Price");
    p.At(0.3, "tap UI/Story/Panel3/Chapter/Read");
    p.h().Seconds(0.5);
    p.TalkUntilScene("explore_dance");
    EXPECT_EQ(engine::SettingsStore::Of(p.h().runtime()).GetInt("ScoreKinomi"), 40) << "saved on leaving, unpaid";
    EXPECT_TRUE(p.Var("HaveItem5"));
}

}  // namespace
