// The unlock levels as a returning player meets them: what the saved levels unlock at start, what the
// story's unlocks do during play, and the story flags they raise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/Sprite.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "tests/game/progression/ProgressionFixture.hpp"

using engine::test::Harness;
using game::KaihouLevel;

namespace {

// Loads the scene from UnlockScene with chosen saved levels, runs it by frames or timed input
// lines, and compares what is open with an expected set. ExpectUnlocked reads the buttons, icons
// and active states, and ExpectFlags reads the story's variables. The fields here start as locked,
// so a case names just what should be open, and a target opened by mistake fails as surely as one
// left shut. The last test reads the settings file instead, in a directory of its own that it
// clears before and after.
struct Unlocked {
    bool fishing = false, items = false, nabe = false, panel2 = false, panel3 = false, panel4 = false, panel5 = false,
         panel6 = false, birdWord = false, blueNote = false;
};

void ExpectUnlocked(Harness& h, const Unlocked& u, const std::string& why) {
    // An image without a sprite gives an empty name, so it fails the comparison with a message
    // instead of dereferencing null.
    auto spriteOf = [&](const char* path) {
        auto& sprite = h.Get<engine::Image>(path)->sprite;
        return sprite ? sprite->name() : std::string();
    };
    EXPECT_EQ(h.Get<engine::Button>("UI/FishingButton")->interactable, u.fishing) << why;
    EXPECT_EQ(spriteOf("UI/FishingMenu"), u.fishing ? "icon_fishing" : "icon_lock") << why;
    EXPECT_EQ(h.Get<engine::Button>("UI/ItemButton")->interactable, u.items) << why;
    EXPECT_EQ(spriteOf("UI/ItemMenu"), u.items ? "icon_items" : "icon_lock") << why;
    // These targets are just shown or hidden, while fishing and items above have a button to
    // enable and an icon to swap.
    const std::pair<const char*, bool> shown[] = {
        {"UI/NabeMenu", u.nabe},     {"UI/StoryPanel2", u.panel2}, {"UI/StoryPanel3", u.panel3},
        {"UI/StoryPanel4", u.panel4}, {"UI/StoryPanel5", u.panel5}, {"UI/StoryPanel6", u.panel6},
        {"UI/BirdWord", u.birdWord}, {"UI/BlueNote", u.blueNote}};
    for (const auto& [path, on] : shown) EXPECT_EQ(h.Find(path)->activeSelf(), on) << why << ": " << path;
}

// Story flags are cumulative: with raisedUpTo 3, story1 to story3 must be set and story4 to story6
// clear. pushStart is passed on its own because level -1 raises it without any story flag.
void ExpectFlags(Harness& h, int raisedUpTo, bool pushStart, const std::string& why) {
    auto& story = *h.Get<engine::Flowchart>("Story");
    EXPECT_EQ(story.GetBooleanVariable("pushStart"), pushStart) << why;
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(story.GetBooleanVariable("story" + std::to_string(i)), i <= raisedUpTo) << why << ": story" << i;
}

TEST(KaihouLevel, StartReappliesTheUnlocksOfTheSavedLevel) {
    struct Case {
        int saved;
        Unlocked unlocked;
        int flagsUpTo;
        bool pushStart;
    };
    // Level 0 and the out-of-range 7 unlock nothing and raise no flag, while -1 raises pushStart
    // alone. From 1 to 6 a level brings the unlocks of the levels below it too: 3 still has the
    // fishing of 1, and 6 differs from 5 by panel6 alone.
    const Case cases[] = {
        {0, {}, 0, false},
        {-1, {}, 0, true},
        {1, {.fishing = true, .panel2 = true}, 1, true},
        {3, {.fishing = true, .items = true, .nabe = true, .panel2 = true, .panel3 = true, .panel4 = true}, 3, true},
        {5,
         {.fishing = true, .items = true, .nabe = true, .panel2 = true, .panel3 = true, .panel4 = true, .panel5 = true,
          .birdWord = true, .blueNote = true},
         5, true},
        {6,
         {.fishing = true, .items = true, .nabe = true, .panel2 = true, .panel3 = true, .panel4 = true, .panel5 = true,
          .panel6 = true, .birdWord = true, .blueNote = true},
         6, true},
        {7, {}, 0, false},
    };
    // A new harness for each case keeps unlocks and flags of one level from showing up in the
    // next.
    for (const Case& c : cases) {
        const std::string why = "saved level " + std::to_string(c.saved);
        Harness h(game::RegisterAllTypes, progressiontest::WithContent());
        ASSERT_TRUE(h.LoadText(progressiontest::UnlockScene(c.saved, 0))) << why;
        // The levels are already in the component's fields when the scene loads; a single frame
        // must be enough to apply them.
        h.Frame();
        ExpectUnlocked(h, c.unlocked, why);
        ExpectFlags(h, c.flagsUpTo, c.pushStart, why);
        EXPECT_EQ(h.Get<KaihouLevel>("Game/Kaihou")->storyLv, c.saved) << why << ": the level is where it was saved";
        EXPECT_FALSE(h.Find("UI/Item1Panel")->activeSelf()) << why;
    }
}

TEST(KaihouLevel, SavedItemLevelShowsTheFirstShopItemWhateverTheStoryLevel) {
    // Item level 1 is paired with a story level that unlocks nothing and with a high one, to show
    // that the two levels are applied independently.
    for (int storyLv : {0, 4}) {
        Harness h(game::RegisterAllTypes, progressiontest::WithContent());
        ASSERT_TRUE(h.LoadText(progressiontest::UnlockScene(storyLv, 1)));
        h.Frame();
        EXPECT_TRUE(h.Find("UI/Item1Panel")->activeSelf()) << "story level " << storyLv;
        EXPECT_EQ(h.Get<KaihouLevel>("Game/Kaihou")->itemLv, 1);
    }
}

TEST(KaihouLevel, TheStoryUnlocksByNameAndOPcheckSetsTheLevelBackToMinusOne) {
    Harness h(game::RegisterAllTypes, progressiontest::WithContent());
    ASSERT_TRUE(h.LoadText(progressiontest::UnlockScene(-1, 0)));
    auto& kaihou = *h.Get<KaihouLevel>("Game/Kaihou");
    // The first line goes the way the game does: the message starts the Chapter1 block, whose
    // Invoke command calls FishingKaihou. The other lines call the component directly, one second
    // apart, so that each step can be checked before the next.
    h.Input("1 call Story Flowchart.SendMessage chapter1 paid\n"
            "2 call Game/Kaihou KaihouLevel.ItemKaihou\n"
            "3 call Game/Kaihou KaihouLevel.OPcheck\n"
            "4 call Game/Kaihou KaihouLevel.Item1Kaihou");
    h.RunUntil(1);
    EXPECT_EQ(kaihou.storyLv, 1);
    ExpectUnlocked(h, {.fishing = true, .panel2 = true}, "after the first chapter");
    ExpectFlags(h, 1, true, "after the first chapter");
    h.RunUntil(2);
    EXPECT_EQ(kaihou.storyLv, 2);
    h.RunUntil(3);
    EXPECT_EQ(kaihou.storyLv, -1);
    // The level is -1 again, yet the items and panel3 opened at 2 s stay open: OPcheck changes the
    // number, not the scene.
    ExpectUnlocked(h, {.fishing = true, .items = true, .panel2 = true, .panel3 = true}, "OPcheck takes nothing back");
    h.RunUntil(4);
    EXPECT_EQ(kaihou.itemLv, 1);
    EXPECT_TRUE(h.Find("UI/Item1Panel")->activeSelf());
    // Item1Kaihou raises the item level and must leave the story level as OPcheck set it.
    EXPECT_EQ(kaihou.storyLv, -1);
}

TEST(KaihouLevel, AnUnlockDuringPlayFlushesTheSettingsStore) {
    const std::string dir = ::testing::TempDir() + "emberisle-kaihou-flush";
    // A settings file left by an earlier run could satisfy the search below without any write in
    // this one.
    std::filesystem::remove_all(dir);
    auto config = progressiontest::WithContent();
    config.dataDir = dir;
    Harness h(game::RegisterAllTypes, config);
    ASSERT_TRUE(h.LoadText(progressiontest::UnlockScene(0, 0)));
    h.Frame();
    // This value has nothing to do with the unlock. Finding it on disk later shows that the unlock
    // wrote out the whole store, including values set earlier by others.
    engine::SettingsStore::Of(h.runtime()).SetInt("ScoreKinomi", 12);
    h.Input("1 call Game/Kaihou KaihouLevel.NabeKaihou");
    h.RunUntil(1);
    // The file may be read only after pending writes have finished; otherwise the result would
    // depend on timing.
    ASSERT_TRUE(engine::SettingsStore::Of(h.runtime()).WaitForWrites());
    std::ifstream in(dir + "/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"ScoreKinomi\""), std::string::npos) << "the unlock wrote the store to disk";
    EXPECT_TRUE(h.Find("UI/NabeMenu")->activeSelf());
    EXPECT_TRUE(h.Find("UI/StoryPanel4")->activeSelf());
    std::filesystem::remove_all(dir);
}

}  // namespace
