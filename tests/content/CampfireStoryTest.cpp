// The story in the game's own campfire: the first start from an empty save, with the prologue's
// picture-book page and lines, and the first chapter bought at its price button and read; then the whole
// story to the credits, played in legs (see StoryLegs below).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/core/Counter.hpp"
#include "game/inventory/StatusWindowStatus.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "game/sky/MatColorController.hpp"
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
    // `n` calls of a count operation of the counter ("CountKinomi", "CountFish"), one a frame.
    void Earn(const std::string& count, int n) {
        for (int i = 0; i < n; ++i) p.At((i + 0.5) / 30.0, "call Game/Counter Counter." + count);
        h.Seconds(n / 30.0 + 0.2);
    }
    // The story menu, a price button that opens `panel`, the menu closed again; the button in the opened
    // panel that pays, pressable as the count stands now.
    engine::Button* OpenThenClose(const std::string& price, const std::string& panel, const std::string& pay) {
        Tap("UI/MenuBar/Entries/StoryEntry", 0.5);
        Tap(price);
        EXPECT_TRUE(Shown(panel));
        auto* button = h.Get<engine::Button>(pay);
        EXPECT_TRUE(button && button->interactable);
        Tap("UI/StoryMenu/Close", 0.6);
        return button;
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
    EXPECT_EQ(spoken.size(), 7u);
    EXPECT_EQ(levels().storyLv, -1);
    EXPECT_TRUE(p.Var("pushStart"));
    EXPECT_TRUE(p.Var("HaveItem0")) << "the cup of rainwater";
    EXPECT_FALSE(p.Var("TalkingNow"));
    EXPECT_FLOAT_EQ(h.Get<engine::CanvasGroup>("UI/Book/Page1")->alpha, 0.0f);
}

// The cup's rainwater wakes the three plants as the prologue ends, so the first nuts come within the
// first minute; once they are picked and the plants have rested, the companion label says that they wait
// for rain, until the rain has done its work.
TEST_F(CampfireStory, ThePrologueWatersThePlantsAndTheLabelTellsWhenTheyWaitForRain) {
    PassPrologue();
    const std::string usual = "たきびのそばで ひとやすみ";
    h.Seconds(31.5);
    for (int i = 1; i <= 3; ++i) {
        auto* plant = h.Get<game::Kinomi>("World/Plants/Kinomi" + std::to_string(i));
        ASSERT_TRUE(plant->canGetKinomi) << "plant " << i << " bears fruit without rain";
        Tap("World/Plants/Kinomi" + std::to_string(i), 0.6);
    }
    EXPECT_EQ(counter().scoreKinomi, 3);
    EXPECT_EQ(h.Get<engine::Text>("UI/Companion/Label")->GetText(), usual) << "the plants still rest";
    h.Seconds(21);
    EXPECT_EQ(h.Get<engine::Text>("UI/Companion/Label")->GetText(), "木の実は 雨をまっている");

    h.Get<game::SkyColor::MatColorController>("Game/Sky")->kinomiFlag = true;  // as after a day of rain
    h.Frame(2);
    EXPECT_TRUE(h.Get<game::Kinomi>("World/Plants/Kinomi1")->growingNow);
    EXPECT_EQ(h.Get<engine::Text>("UI/Companion/Label")->GetText(), usual);
}

TEST_F(CampfireStory, TheFirstChapterIsPaidAtItsReadButtonAndUnlocksFishing) {
    PassPrologue();
    ASSERT_EQ(levels().storyLv, -1);
    auto* price = h.Get<engine::Button>("UI/StoryMenu/Chapters/Chapter1/Offer/PriceButton");
    for (int i = 0; i < 2; ++i) p.At((i + 0.5) / 30.0, "call Game/Counter Counter.CountKinomi");
    h.Seconds(0.5);
    EXPECT_FALSE(price->interactable) << "two nuts are one short";
    p.At(0.1, "call Game/Counter Counter.CountKinomi");
    h.Seconds(0.3);
    EXPECT_TRUE(price->interactable);

    Tap("UI/MenuBar/Entries/StoryEntry", 0.5);
    Tap("UI/StoryMenu/Chapters/Chapter1/Offer/PriceButton");
    ASSERT_TRUE(Shown("UI/StoryMenu/Chapters/Chapter1/Opened"));
    EXPECT_EQ(counter().scoreKinomi, 3) << "the price button only opens the chapter";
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

    // The paid chapter's first read gives way to a free one, which costs nothing and only offers a line.
    EXPECT_FALSE(Shown("UI/StoryMenu/Chapters/Chapter1/Opened/Read"));
    ASSERT_TRUE(Shown("UI/StoryMenu/Chapters/Chapter1/Opened/Reread"));
    Earn("CountKinomi", 5);
    Tap("UI/StoryMenu/Chapters/Chapter1/Opened/Reread");
    EXPECT_EQ(h.Get<engine::Text>("Speech/SayText")->GetText(), "また、たき火のそばでひと休み。");
    p.Talk();
    EXPECT_EQ(counter().scoreKinomi, 5);
    EXPECT_EQ(levels().storyLv, 1);
}

// The price button only opens the chapter: nuts spent after that (three fed to the big bird) leave the
// first read short, so it cannot be pressed and the chapter is neither told nor unlocked until the nuts
// are back.
TEST_F(CampfireStory, NutsSpentAfterTheChapterOpensKeepItsReadButtonOff) {
    PassPrologue();
    Earn("CountKinomi", 3);
    auto* read = OpenThenClose("UI/StoryMenu/Chapters/Chapter1/Offer/PriceButton", "UI/StoryMenu/Chapters/Chapter1/Opened",
                               "UI/StoryMenu/Chapters/Chapter1/Opened/Read");
    ASSERT_TRUE(read);

    Tap("UI/MenuBar/Entries/ThinkEntry", 0.8);
    Tap("UI/ThinkPanel/Input", 0.1);
    p.At(0.1, "text デカイトリ");
    h.Seconds(0.3);
    Tap("UI/ThinkPanel/Send", 18);
    ASSERT_TRUE(Shown("World/BigBirdPlace/Stand/BigBird"));
    Tap("World/BigBirdPlace/Stand/BigBird", 15);
    ASSERT_EQ(counter().scoreKinomi, 0) << "the bird ate three";
    ASSERT_FALSE(Shown("UI/FadePanel"));

    Tap("UI/MenuBar/Entries/StoryEntry", 0.5);
    ASSERT_TRUE(Shown("UI/StoryMenu/Chapters/Chapter1/Opened/Read"));
    EXPECT_FALSE(read->interactable) << "no nuts are three short";
    Tap("UI/StoryMenu/Chapters/Chapter1/Opened/Read");
    EXPECT_FALSE(p.Var("TalkingNow"));
    EXPECT_EQ(levels().storyLv, -1);
    EXPECT_FALSE(p.Var("story1"));
    EXPECT_FALSE(p.Var("HaveItem1"));
    EXPECT_EQ(counter().scoreKinomi, 0);
    EXPECT_TRUE(Shown("UI/StoryMenu/Chapters/Chapter1/Opened/Read")) << "still to be paid";

    Earn("CountKinomi", 3);
    EXPECT_TRUE(read->interactable);
    Tap("UI/StoryMenu/Chapters/Chapter1/Opened/Read");
    EXPECT_EQ(counter().scoreKinomi, 0);
    p.Talk();
    EXPECT_EQ(levels().storyLv, 1);
}

// The shop's item alike: a fish cooked in the pot after the price button opened the item leaves its take
// button off, and the item is neither paid nor given.
TEST_F(CampfireStory, FishSpentAfterTheShopItemOpensKeepItsTakeButtonOff) {
    PassPrologue();
    p.At(0.1, "call Game/KaihouLevel KaihouLevel.NabeKaihou");  // the pot, which the third chapter brings
    Earn("CountFish", 3);
    auto* take = OpenThenClose("UI/StoryMenu/Shop/Item1/Offer/PriceButton", "UI/StoryMenu/Shop/Item1/Bought",
                               "UI/StoryMenu/Shop/Item1/Bought/Take");
    ASSERT_TRUE(take);

    counter().hp = 50;  // as if tired from the harvests: the pot cooks only for less than full stamina
    Tap("World/Unlocks/Pot", 12);
    ASSERT_EQ(counter().scoreFish, 2) << "one fish went into the pot";
    ASSERT_FALSE(Shown("UI/FadePanel"));

    Tap("UI/MenuBar/Entries/StoryEntry", 0.5);
    EXPECT_FALSE(take->interactable);
    Tap("UI/StoryMenu/Shop/Item1/Bought/Take");
    EXPECT_FALSE(p.Var("TalkingNow"));
    EXPECT_EQ(levels().itemLv, 0);
    EXPECT_EQ(counter().scoreFish, 2);
    EXPECT_FALSE(Shown("UI/StoryMenu/Shop/Item1/Owned"));
}

// A saved game keeps the level but no items: a restart gives back what the reached chapters imply, and a
// chapter already told offers its place again without a payment.
TEST(CampfireRestart, TheItemsOfTheReachedChaptersComeBackAndAToldChapterIsNotPaidAgain) {
    Play p;
    engine::SettingsStore::Of(p.h().runtime()).SetInt("StoryLv", 3);
    engine::SettingsStore::Of(p.h().runtime()).SetInt("ScoreKinomi", 40);
    ASSERT_TRUE(p.Load("campfire"));
    p.h().Frame(2);
    p.Talk();
    EXPECT_EQ(p.h().Get<game::KaihouLevel>("Game/KaihouLevel")->storyLv, 3);
    EXPECT_FALSE(p.Var("TalkingNow")) << "no prologue after it was passed";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(p.Var("HaveItem" + std::to_string(i)), i == 5 || i == 7) << "item " << i;

    p.At(0.1, "tap UI/MenuBar/Entries/StoryEntry");
    p.At(0.8, "tap UI/StoryMenu/Chapters/Chapter3/Offer/PriceButton");
    p.At(1.2, "tap UI/StoryMenu/Chapters/Chapter3/Opened/Read");
    p.h().Seconds(1.5);
    p.TalkUntilScene("explore_dance");
    EXPECT_EQ(engine::SettingsStore::Of(p.h().runtime()).GetInt("ScoreKinomi"), 40) << "saved on leaving, unpaid";
    EXPECT_TRUE(p.Var("HaveItem5"));
}

// A finished exploration or the told ending is kept by its marker's activity in the saved state (row key:
// the chapter card's name and the marker's). At the next start the marker tells the story before the
// story gives back the items, so the finds that the level alone does not imply come back, and the parts
// and the key that the last chapter used stay gone.
TEST(CampfireRestart, AMarkerSavedOnBringsBackItsFlagBeforeTheItemsAreGiven) {
    struct Case {
        int storyLv;
        const char* key;
        const char* flag;
        std::vector<int> held;
    };
    const Case cases[] = {
        {2, "Chapter2WalkDone", "walkDone", {0, 1, 2, 3, 7}},
        {3, "Chapter3DanceDone", "danceDone", {5, 6, 7}},
        {4, "Chapter4PuzzleDone", "puzzleDone", {5, 6, 7, 8, 10}},
        {5, "Chapter5SeaDone", "seaDone", {5, 6, 7, 8, 10, 11}},
        {6, "Chapter6Ending", "ending", {5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Play p;
        auto& store = engine::SettingsStore::Of(p.h().runtime());
        store.SetInt("StoryLv", c.storyLv);
        store.SetInt(c.key, 1);
        ASSERT_TRUE(p.Load("campfire"));
        p.h().Frame(2);
        p.Talk();
        EXPECT_TRUE(p.Var(c.flag));
        auto* status = p.h().Get<game::StatusWindowStatus>("UI/UI_script");
        ASSERT_TRUE(status);
        for (int i = 0; i < 12; ++i) {
            bool want = std::find(c.held.begin(), c.held.end(), i) != c.held.end();
            EXPECT_EQ(p.Var("HaveItem" + std::to_string(i)), want) << "item " << i;
            EXPECT_EQ(status->GetItemFlag(i), want) << "the status window's item " << i;
        }
    }
}

// The whole story from an empty save to the credits, as a player earns it: nuts from ripe plants after
// rain (the day cycle runs on game time, nothing is forced), fish from fishing trips, every chapter opened
// at its price button and read, the shop's item bought with fish, each exploration finished. A run takes
// an hour or so of game time, so it is played in legs, each a restart of the game on the save that the
// leg before it left when it quit (the legs run in this order; StoryLegs.cmake tells ctest so).
class StoryLegs : public ::testing::Test {
protected:
    // One folder beside the test program for the whole run; the first leg starts it empty.
    static std::string DataDir() {
        return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "story-legs-save").string();
    }
    // Each leg starts the game on the evening of the next day, with its own seed: the weather of the
    // seeds below brings rain within a few days.
    static std::string Evening(int leg) { return fmt::format("2026-12-{}T20:00:00+09:00", 22 + leg); }
    static constexpr std::uint64_t kSeeds[] = {1, 2, 7, 11, 11, 11};

    std::unique_ptr<Play> run;
    engine::test::Harness& h() { return run->h(); }
    Play& p() { return *run; }

    // Starts the game on the save of the leg before, which must have reached `storyLv`.
    void Start(int leg, int storyLv) {
        if (leg == 1) std::filesystem::remove_all(DataDir());
        run = std::make_unique<Play>(storyplay::Island(DataDir(), Evening(leg), kSeeds[leg - 1]));
        ASSERT_TRUE(p().Load("campfire"));
        h().Frame(2);
        ASSERT_EQ(levels().storyLv, storyLv) << "leg " << leg << " starts on the save of the leg before it; run "
                                             << "StoryLegs in order";
    }
    void Quit() {
        p().At(0.1, "quit");
        h().Seconds(0.2);
    }

    game::Counter& counter() { return *h().Get<game::Counter>("Game/Counter"); }
    game::KaihouLevel& levels() { return *h().Get<game::KaihouLevel>("Game/KaihouLevel"); }
    bool Shown(const std::string& path) {
        engine::Entity* e = h().Find(path);
        return e && e->activeInHierarchy();
    }
    void Tap(const std::string& path, double settle = 0.4) {
        p().At(0.1, "tap " + path);
        h().Seconds(0.1 + settle);
    }
    void Held(std::initializer_list<int> held) {
        for (int i = 0; i < 12; ++i) {
            bool want = std::find(held.begin(), held.end(), i) != held.end();
            EXPECT_EQ(p().Var("HaveItem" + std::to_string(i)), want) << "item " << i;
        }
    }
    // The items the status window draws as held (its own flags, apart from the story's booleans).
    std::vector<int> WindowItems() {
        std::vector<int> shown;
        auto* status = h().Get<game::StatusWindowStatus>("UI/UI_script");
        if (!status) {
            ADD_FAILURE() << "no status window";
            return shown;
        }
        for (int i = 0; i < 12; ++i)
            if (status->GetItemFlag(i)) shown.push_back(i);
        return shown;
    }

    // Taps whichever plant bears fruit (one at a time: a plant swells for half a second after a
    // harvest) until the nuts reach `nuts`. Rain comes when the weather draws it, so this can take
    // several days.
    void Harvest(int nuts, double limit = 6000) {
        double end = h().now() + limit;
        while (counter().scoreKinomi < nuts && h().now() < end) {
            bool picked = false;
            for (int i = 1; i <= 3 && !picked; ++i) {
                std::string plant = "World/Plants/Kinomi" + std::to_string(i);
                if (h().Get<game::Kinomi>(plant)->canGetKinomi && counter().hp > 10 && !Shown("UI/FadePanel")) {
                    Tap(plant, 0.6);
                    picked = true;
                }
            }
            if (!picked) h().Seconds(1);
        }
        ASSERT_GE(counter().scoreKinomi, nuts) << "after " << limit << " s of harvests";
    }
    // One trip to the shore, catching each fish that reaches the hook until the fish reach `fish`.
    void Fish(int fish) {
        Tap("UI/MenuBar/Entries/FishingEntry");
        ASSERT_TRUE(Shown("UI/FadePanel")) << "the trip starts";
        double end = h().now() + 240;
        while (counter().scoreFish < fish && h().now() < end) {
            if (Shown("UI/FishingHud/CatchButton") && counter().hp > 15) Tap("UI/FishingHud/CatchButton", 0.2);
            else h().Frame();
        }
        ASSERT_GE(counter().scoreFish, fish);
        while (!h().Get<engine::Button>("UI/FishingHud/StopPanel/StopButton")->interactable && h().now() < end) h().Frame();
        Tap("UI/FishingHud/StopPanel/StopButton");
        h().Seconds(8);
        ASSERT_FALSE(Shown("UI/FadePanel")) << "back by the fire";
    }
    // The story menu, the chapter's price button (it opens the chapter, paying nothing), its read button.
    void ReadChapter(int n) {
        std::string chapter = "UI/StoryMenu/Chapters/Chapter" + std::to_string(n);
        Tap("UI/MenuBar/Entries/StoryEntry", 0.6);
        ASSERT_TRUE(Shown(chapter)) << "chapter " << n << " is offered";
        if (!Shown(chapter + "/Opened")) Tap(chapter + "/Offer/PriceButton");
        ASSERT_TRUE(Shown(chapter + "/Opened")) << "the price button opens chapter " << n;
        Tap(chapter + "/Opened/Read", 0.2);
    }
    void CloseStoryMenu() { Tap("UI/StoryMenu/Close", 0.6); }
    // A chapter that leads to an exploration: paid on reading, the way there, `play` there, the way back
    // and the chapter's epilogue by the fire.
    void ReadAndExplore(int chapter, const std::string& scene, void (*play)(Play&)) {
        ReadChapter(chapter);
        EXPECT_EQ(counter().scoreKinomi, 0) << "chapter " << chapter << " is paid as it is read";
        p().TalkUntilScene(scene);
        play(p());
        p().Talk();
        EXPECT_EQ(levels().storyLv, chapter) << "the level survives the way there and back";
        EXPECT_EQ(counter().scoreKinomi, 0) << "and so does the payment";
    }
};

// From an empty save: the prologue, the first chapter and its fishing, the fish for the shop, the second
// chapter with its walk to the well.
TEST_F(StoryLegs, Leg1_ThePrologueTheSeedTheFishAndTheWalk) {
    Start(1, 0);
    EXPECT_TRUE(p().Var("TalkingNow")) << "the prologue page waits";
    h().Seconds(1);
    p().At(0.1, "press Submit");
    h().Seconds(0.5);
    p().Talk();
    EXPECT_EQ(levels().storyLv, -1);
    EXPECT_TRUE(p().Var("pushStart"));
    Held({0});

    Harvest(3);
    ReadChapter(1);
    EXPECT_EQ(counter().scoreKinomi, 0);
    p().Talk();
    CloseStoryMenu();
    EXPECT_EQ(levels().storyLv, 1);
    EXPECT_TRUE(p().Var("story1"));
    Held({0, 1});

    Fish(3);
    Harvest(5);
    int fish = counter().scoreFish;
    ReadAndExplore(2, "explore_walk", storyplay::PlayWalk);
    EXPECT_EQ(counter().scoreFish, fish);
    EXPECT_TRUE(p().Var("walkDone"));
    Held({0, 1, 2, 3, 7});
    Quit();
}

// A restart at level 2, between the walk and the next chapter: the walk's finds come back with the rest
// (the finished walk is kept by its marker's saved activity), and the free read of chapter 2 no longer
// sends the character to the well. Then chapter 3 joins head and body and wakes the communicator, and
// the dance with ディア.
TEST_F(StoryLegs, Leg2_TheNectarTheCommunicatorAndTheDance) {
    Start(2, 2);
    p().Talk();
    EXPECT_FALSE(p().Var("TalkingNow")) << "no prologue after it was passed";
    EXPECT_EQ(counter().scoreKinomi, 0);
    EXPECT_TRUE(p().Var("walkDone")) << "the walk stays finished across the restart";
    Held({0, 1, 2, 3, 7});
    EXPECT_EQ(WindowItems(), (std::vector<int>{0, 1, 2, 3, 7})) << "the body and the second memory are in the status window";

    Tap("UI/MenuBar/Entries/StoryEntry", 0.6);
    Tap("UI/StoryMenu/Chapters/Chapter2/Opened/Reread", 0.2);
    EXPECT_EQ(h().Get<engine::Text>("Speech/SayText")->GetText(), "また、たき火のそばでひと休み。");
    p().Talk();
    CloseStoryMenu();
    EXPECT_EQ(p().scene(), "campfire") << "the walk is not offered again";

    Harvest(7);
    ReadAndExplore(3, "explore_dance", storyplay::PlayDance);
    EXPECT_TRUE(p().h().log().Contains("item5を取得した"));
    EXPECT_TRUE(p().Var("danceDone"));
    EXPECT_TRUE(Shown("World/Unlocks/Pot"));
    Held({5, 6, 7});
    Quit();
}

// Level 3: chapter 4 and the riddle of nine stones.
TEST_F(StoryLegs, Leg3_TheRiddleOfNineStones) {
    Start(3, 3);
    p().Talk();
    EXPECT_TRUE(p().Var("danceDone"));
    Held({5, 6, 7});
    Harvest(9);
    ReadAndExplore(4, "explore_puzzle", storyplay::PlayPuzzle);
    EXPECT_TRUE(p().Var("puzzleDone"));
    Held({5, 6, 7, 8, 10});
    Quit();
}

// Level 4: chapter 5 and the seabed's key, then the blue note that the bird's words bring, and the shop's
// item paid with the fish of the first leg.
TEST_F(StoryLegs, Leg4_TheSeabedTheBlueNoteAndTheShop) {
    Start(4, 4);
    p().Talk();
    EXPECT_TRUE(p().Var("puzzleDone"));
    Held({5, 6, 7, 8, 10});
    Harvest(11);
    ReadAndExplore(5, "explore_sea", storyplay::PlaySea);
    EXPECT_TRUE(p().Var("seaDone"));
    EXPECT_TRUE(Shown("UI/BirdTalkPanel/Words"));
    Held({5, 6, 7, 8, 10, 11});

    Tap("UI/MenuBar/Entries/StoryEntry", 0.6);
    EXPECT_FALSE(Shown("UI/StoryMenu/Chapters/Chapter6"));
    ASSERT_TRUE(Shown("UI/StoryMenu/BlueNote"));
    Tap("UI/StoryMenu/BlueNote", 0.2);
    p().Talk();
    EXPECT_EQ(levels().storyLv, 6);
    EXPECT_TRUE(p().Var("story6"));
    EXPECT_TRUE(Shown("UI/StoryMenu/Chapters/Chapter6"));
    Held({5, 6, 7, 8, 9, 10, 11});

    ASSERT_GE(counter().scoreFish, 3);
    int fish = counter().scoreFish;
    Tap("UI/StoryMenu/Shop/Item1/Offer/PriceButton");
    ASSERT_TRUE(Shown("UI/StoryMenu/Shop/Item1/Bought"));
    Tap("UI/StoryMenu/Shop/Item1/Bought/Take", 0.2);
    p().Talk();
    EXPECT_EQ(counter().scoreFish, fish - 3);
    EXPECT_EQ(levels().itemLv, 1);
    EXPECT_TRUE(Shown("UI/StoryMenu/Shop/Item1/Owned"));
    CloseStoryMenu();
    Quit();
}

// Level 6: the last chapter, ディア whole again, the credits; then the credits again from a thought.
TEST_F(StoryLegs, Leg5_TheSealedChamberAndTheCredits) {
    Start(5, 6);
    p().Talk();
    EXPECT_TRUE(p().Var("seaDone"));
    EXPECT_FALSE(p().Var("ending"));
    Held({5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(levels().itemLv, 1);
    EXPECT_TRUE(Shown("UI/StoryMenu/Shop/Item1/Owned")) << "the item stays bought";
    Tap("UI/MenuBar/Entries/StoryEntry", 0.6);
    Tap("UI/StoryMenu/Shop/Item1/Bought/Take", 0.2);
    h().Frame();
    EXPECT_FALSE(p().Var("TalkingNow")) << "Owned lies over the button: the shop's story does not run again";
    CloseStoryMenu();
    Harvest(13);
    ReadChapter(6);
    EXPECT_EQ(counter().scoreKinomi, 0);
    bool sitsAsTheLineIsRead = false;
    p().each = [&] {
        if (h().Get<engine::Text>("Speech/SayPanel/Text")->GetText().find("ふたりで") != std::string::npos)
            sitsAsTheLineIsRead = Shown("World/Unlocks/Dia");
    };
    EXPECT_FALSE(Shown("World/Unlocks/Dia"));
    p().Talk();
    p().each = nullptr;
    EXPECT_TRUE(sitsAsTheLineIsRead) << "the ending's line shows the character alone by the fire";
    EXPECT_TRUE(Shown("World/Unlocks/Dia"));
    EXPECT_TRUE(p().Var("ending"));
    EXPECT_EQ(h().log().Count("credits"), 1);
    EXPECT_EQ(h().log().Count("credits end"), 1);
    EXPECT_FALSE(p().Var("TalkingNow"));
    Held({5, 6, 7, 8, 9});
    CloseStoryMenu();

    // The credits word in the thinking prompt rolls them again and brings the menu bar back.
    Tap("UI/MenuBar/Entries/ThinkEntry", 0.8);
    Tap("UI/ThinkPanel/Input", 0.1);
    p().At(0.1, "text クレジット");
    h().Seconds(0.3);
    Tap("UI/ThinkPanel/Send", 0.2);
    h().Seconds(11);
    p().Talk();
    h().Seconds(1);
    EXPECT_EQ(h().log().Count("credits end"), 2);
    EXPECT_TRUE(Shown("UI/MenuBar/closebutton")) << "the menu bar is back";
    EXPECT_TRUE(Shown("UI/StoryMenu/Chapters/Chapter6/Opened/Reread")) << "the last chapter is paid";
    Quit();
}

// After the ending, a restart: the parts and the key stay used up, every chapter is paid, so each offers
// its free read only, and the last one read again tells a line and takes nothing, however many nuts
// there are.
TEST_F(StoryLegs, Leg6_AfterTheEndingNoChapterIsPaidAgain) {
    Start(6, 6);
    p().Talk();
    EXPECT_TRUE(p().Var("ending")) << "the ending stays told across the restart";
    EXPECT_TRUE(Shown("World/Unlocks/Dia")) << "she stays by the fire";
    Held({5, 6, 7, 8, 9});
    EXPECT_EQ(WindowItems(), (std::vector<int>{5, 6, 7, 8, 9})) << "no parts and no key in the status window";
    for (int i = 0; i < 30; ++i) p().At((i + 0.5) / 30.0, "call Game/Counter Counter.CountKinomi");
    h().Seconds(1.2);
    ASSERT_GE(counter().scoreKinomi, 30);
    int nuts = counter().scoreKinomi;
    Tap("UI/MenuBar/Entries/StoryEntry", 0.6);
    for (int n = 1; n <= 6; ++n) {
        std::string opened = "UI/StoryMenu/Chapters/Chapter" + std::to_string(n) + "/Opened";
        EXPECT_TRUE(Shown(opened)) << "chapter " << n;
        EXPECT_FALSE(Shown(opened + "/Read")) << "chapter " << n;
        EXPECT_TRUE(Shown(opened + "/Reread")) << "chapter " << n;
    }
    Tap("UI/StoryMenu/Chapters/Chapter6/Opened/Reread", 0.2);
    EXPECT_EQ(h().Get<engine::Text>("Speech/SayText")->GetText(), "ディアは、となりで火を見ている。");
    p().Talk();
    EXPECT_EQ(counter().scoreKinomi, nuts);
    EXPECT_EQ(h().log().Count("credits"), 0);
    EXPECT_FALSE(p().Var("TalkingNow"));
    CloseStoryMenu();
    Quit();
}

}  // namespace
