// The item catalogue and possession: the twelve entries as the story knows them, possession restored
// from the story at start, the story's grants and removals by name, and the item command.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Sprite.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"
#include "game/inventory/StatusWindowStatus.hpp"
#include "tests/game/inventory/InventoryFixture.hpp"

using game::StatusWindowItemDataBase;
using game::StatusWindowStatus;
using inventorytest::StatusWindow;
using Item = StatusWindowItemDataBase::Item;

namespace {

constexpr const char* kScript = "UI/UI_script";

// One expected catalogue row. The picture is compared with the sprite's own name, which is
// separate from the display name the player reads.
struct Entry {
    const char* picture;
    const char* name;
    Item type;
    const char* information;
};
// The position in this table is the item number used throughout: row 10 is "ぱーつ", row 11 is "かぎ",
// and the same numbers index the possession flags and the story's "HaveItem" variables. Rows must
// therefore stay in catalogue order.
const Entry kExpected[] = {
    {"item_cup_water", "みず", Item::ChangeItem, "貴重な雨水。"},
    {"seed_moon", "たね", Item::UseItem, "何かの種。\n植えられるところを探そう。"},
    {"head_close", "なまくび", Item::UseItem, "だれかのあたま。\nしんではいないが、いきてもいない。"},
    {"body", "からだ", Item::UseItem, "だれかのからだ。\nしんではいないが、いきてもいない。"},
    {"item_mitu", "みつ", Item::UseItem, "宵闇花からとれた蜜。とろみと甘みがある。"},
    {"item_tusinsouti", "通信装置", Item::Hintitem, "これがあれば離れていても、\nディアと連絡が取れる。"},
    {"item_book", "記憶1", Item::Book, "わたしは以前、だれかと一緒に\n石の台で踊ったことがある。"},
    {"item_book2", "記憶2", Item::Book, "わたしは昔、だれかと一緒に\n古井戸から落ちたことがある。"},
    {"item_book3", "記憶3", Item::Book, "わたしはかつて、だれかと一緒に\n謎を解いたことがある。"},
    {"item_book4", "記憶4", Item::Book, "わたしには、大切な相棒がいた。"},
    {"item_parts", "ぱーつ", Item::UseItem, "だれかのあたま。"},
    {"item_key", "かぎ", Item::Hintitem, "封印の間の鍵。"},
};

// No frame is run here, so the entries and their sprites have to be in place once the scene is
// loaded.
TEST(ItemCatalogue, HoldsTheTwelveItemsWithTheirPicturesBeforeAnyStart) {
    StatusWindow w;
    ASSERT_TRUE(w.loaded);
    auto& db = *w.h.Get<StatusWindowItemDataBase>(kScript);
    ASSERT_EQ(db.GetItemTotal(), 12);
    // Both sizes are asserted before the loop, because a shorter list would make the indexing
    // below read past its end.
    ASSERT_EQ(db.GetItemData().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const auto& item = db.GetItemData()[static_cast<std::size_t>(i)];
        const Entry& e = kExpected[i];
        EXPECT_EQ(item.GetItemName(), e.name) << i;
        EXPECT_EQ(item.GetItemType(), e.type) << i;
        EXPECT_EQ(item.GetItemInformation(), e.information) << i;
        // Asserted rather than expected: the next line reads through the sprite, so an empty one
        // has to end the test here.
        ASSERT_TRUE(item.GetItemSprite()) << i;
        EXPECT_EQ(item.GetItemSprite()->name(), e.picture) << i;
    }
    EXPECT_EQ(db.GetItemData()[6].GetItemType(), Item::Book);
}

// The content directory is swapped for one without art. Names and descriptions must still match
// the table, which shows that they do not depend on the pictures loading.
TEST(ItemCatalogue, MissingPicturesLeaveOnlyTheSpritesEmpty) {
    StatusWindow w({}, inventorytest::ContentConfig(engine::test::FixturePath("game/inventory/fixtures/no-art")));
    ASSERT_TRUE(w.loaded);
    auto& db = *w.h.Get<StatusWindowItemDataBase>(kScript);
    for (int i = 0; i < 12; ++i) {
        const auto& item = db.GetItemData()[static_cast<std::size_t>(i)];
        EXPECT_FALSE(item.GetItemSprite()) << i;
        EXPECT_EQ(item.GetItemName(), kExpected[i].name) << i;
        EXPECT_EQ(item.GetItemInformation(), kExpected[i].information) << i;
    }
}

// Items 2 and 11 are raised in the story before the first frame and item 4 directly in the stored
// flags. After the start all three are held: the restore adds what the story knows and does not
// clear a flag whose variable is false.
TEST(ItemPossession, ComesBackFromTheStorysVariablesAtStart) {
    StatusWindow w({2, 11});
    ASSERT_TRUE(w.loaded);
    auto& status = *w.h.Get<StatusWindowStatus>(kScript);
    status.itemFlags[4] = true;  // as a scene may store it
    w.h.Frame();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(status.GetItemFlag(i), i == 2 || i == 11 || i == 4) << i;
    EXPECT_TRUE(StatusWindowStatus::haveItem2);
    EXPECT_TRUE(StatusWindowStatus::haveItem11);
    EXPECT_FALSE(StatusWindowStatus::haveItem4) << "the copy is the story's variable; the stored flag stays raised";
    EXPECT_FALSE(StatusWindowStatus::haveItem0);
    // Numbers on both sides of the valid range 0 to 11 answer "not held", including 12, the first
    // one past the end.
    for (int outside : {-1, 12, 1000}) EXPECT_FALSE(status.GetItemFlag(outside)) << outside;
}

// Each change is checked in two places, the possession flag and the story's variable, since the
// two have to agree after a grant or a removal.
TEST(ItemPossession, TheStoryGrantsAndTakesItemsByName) {
    StatusWindow w;
    ASSERT_TRUE(w.loaded);
    auto& status = *w.h.Get<StatusWindowStatus>(kScript);
    w.h.Input("0.5 call UI/UI_script StatusWindowStatus.ItemGet5\n"
              "0.6 call UI/UI_script StatusWindowStatus.ItemRemove7\n"
              "0.7 call Story Flowchart.SendMessage give key\n"
              "0.8 call UI/UI_script StatusWindowStatus.ItemRemove11");
    // All four calls are queued up front; running to each one's time lets its effect be checked
    // before the next one happens.
    w.h.RunUntil(0.5);
    EXPECT_TRUE(status.GetItemFlag(5));
    EXPECT_TRUE(w.story().GetBooleanVariable("HaveItem5"));
    EXPECT_TRUE(w.h.log().Contains("item5を取得した"));
    EXPECT_FALSE(StatusWindowStatus::haveItem5) << "the copy keeps what was read at start";
    w.h.RunUntil(0.6);
    EXPECT_FALSE(status.GetItemFlag(7));
    EXPECT_FALSE(w.story().GetBooleanVariable("HaveItem7"));
    EXPECT_TRUE(w.h.log().Contains("item7を削除した")) << "removing an item not held still says so";
    // The key is granted by a story message instead of a direct call, and ends in the same flag
    // and log line as a direct grant.
    w.h.RunUntil(0.7);
    EXPECT_TRUE(status.GetItemFlag(11));
    EXPECT_TRUE(w.h.log().Contains("item11を取得した"));
    w.h.RunUntil(0.8);
    EXPECT_FALSE(status.GetItemFlag(11));
    EXPECT_FALSE(w.story().GetBooleanVariable("HaveItem11"));
    EXPECT_TRUE(w.h.log().Contains("item11を削除した"));
}

TEST(ItemPossession, SetItemDataMatchesDisplayNamesOnly) {
    StatusWindow w;
    ASSERT_TRUE(w.loaded);
    auto& status = *w.h.Get<StatusWindowStatus>(kScript);
    // The first frame gets the restore at start out of the way, so the flags seen below come from
    // SetItemData alone.
    w.h.Frame();
    // These are item 10's description, its picture name and an empty string. None is a display
    // name, so no flag may rise; the display name "ぱーつ" then raises flag 10 and no other.
    status.SetItemData("だれかのあたま。");
    status.SetItemData("item_parts");
    status.SetItemData("");
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(status.GetItemFlag(i)) << i;
    status.SetItemData("ぱーつ");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(status.GetItemFlag(i), i == 10) << i;
}

TEST(ItemCommand, WritesTestAndTheStoryGoesOnAtOnce) {
    StatusWindow w({3});
    ASSERT_TRUE(w.loaded);
    auto& status = *w.h.Get<StatusWindowStatus>(kScript);
    w.h.Input("0.5 call Story Flowchart.SendMessage probe");
    w.h.RunUntil(0.5);
    const auto& lines = w.h.log().lines();
    auto test = std::find(lines.begin(), lines.end(), "Test");
    ASSERT_NE(test, lines.end());
    // The second check keeps the line below from reading past the end when "Test" is the last
    // thing logged.
    ASSERT_NE(test + 1, lines.end());
    EXPECT_EQ(*(test + 1), "after the item command");
    // Item 3 was held before the command and is still the single one held, so the command leaves
    // possession alone.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(status.GetItemFlag(i), i == 3) << i;
    EXPECT_FALSE(w.story().IsBlockRunning("Probe"));
}

}  // namespace
