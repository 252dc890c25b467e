// The status window as a player uses it: "Start" to open and close it (never while someone talks), the
// pages with the focus on their first menu element, the item page's slots, and buttons behind a closed
// canvas group.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/inventory/OperationStatusWindow.hpp"
#include "game/inventory/StatusWindowStatus.hpp"
#include "tests/game/inventory/InventoryFixture.hpp"

using inventorytest::StatusWindow;

namespace {

const std::string kMain = "UI/PropertyWindow/MainPage";
const std::string kItems = "UI/PropertyWindow/ItemPage";
// Built from kItems, so it has to stay below it: constants like these are initialised in the order
// they are defined in the file.
const std::string kSlots = kItems + "/Slots";

// The text component is used without a null check, so the page passed in must have an
// "Information/Text" child.
std::string InfoText(StatusWindow& w, const std::string& page) { return w.h.Get<engine::Text>(page + "/Information/Text")->text; }

TEST(StatusWindow, StartOpensAndClosesOnPageZeroUnlessSomeoneIsTalking) {
    StatusWindow w;
    ASSERT_TRUE(w.loaded);
    // The presses alternate between ignored and obeyed: 0.5 falls into the first talk, 1 opens,
    // 1.5 closes, 2 opens again, and 2.5 falls into the second talk. The tap at 3 closes the
    // window while that talk is still going on.
    w.h.Input("0.2 call Story Flowchart.SendMessage talk\n"
              "0.5 press Start\n"
              "0.8 call Story Flowchart.SendMessage hush\n"
              "1 press Start\n"
              "1.5 press Start\n"
              "2 press Start\n"
              "2.2 call Story Flowchart.SendMessage talk\n"
              "2.5 press Start\n"
              "3 tap " + kMain + "/MenuArea/CloseButton");
    w.h.RunUntil(0.5);
    EXPECT_FALSE(w.window().activeSelf()) << "\"Start\" while someone talks does nothing";
    EXPECT_FALSE(w.story().GetBooleanVariable("PauzingNow"));
    EXPECT_TRUE(game::OperationStatusWindow::talkingNow);

    // The "hush" at 0.8 ended the talk, so this press is the first one to get through. The story's
    // pause variable and the static copy must both follow the window.
    w.h.RunUntil(1);
    EXPECT_TRUE(w.window().activeSelf());
    EXPECT_TRUE(w.Page("MainPage")->activeSelf());
    EXPECT_FALSE(w.Page("ItemPage")->activeSelf());
    EXPECT_TRUE(w.story().GetBooleanVariable("PauzingNow"));
    EXPECT_TRUE(game::OperationStatusWindow::pauzingNow);
    EXPECT_EQ(w.FocusPath(), kMain + "/MenuArea/ItemsButton");
    EXPECT_EQ(InfoText(w, kMain), "もちものを見る") << "the focused menu button shows its help";
    EXPECT_TRUE(w.h.Get<engine::Button>(kMain + "/MenuArea/ItemsButton")->interactable)
        << "a menu button is made pressable whenever it is shown";

    w.h.RunUntil(1.5);
    EXPECT_FALSE(w.window().activeSelf());
    EXPECT_FALSE(w.story().GetBooleanVariable("PauzingNow"));
    EXPECT_EQ(w.FocusPath(), kMain + "/MenuArea/ItemsButton") << "page 0 is prepared for the next opening";

    // The close control still works while someone talks; "Start" does not.
    w.h.RunUntil(2.5);
    // The window has been open since 2. Had the press at 2.5 counted, it would be closed by now.
    EXPECT_TRUE(w.window().activeSelf());
    w.h.RunUntil(3);
    EXPECT_FALSE(w.window().activeSelf());
    EXPECT_FALSE(w.story().GetBooleanVariable("PauzingNow"));
}

// "Start" flips the story's pause variable instead of deriving it from the window. With the
// variable already true while the window is closed, the press opens the window and turns the
// variable false, so the two end up opposite to each other.
TEST(StatusWindow, APauseSetByTheStoryIsNegatedOnItsOwn) {
    StatusWindow w;
    ASSERT_TRUE(w.loaded);
    w.h.Frame();
    w.story().SetBooleanVariable("PauzingNow", true);
    w.h.Input("0.5 press Start");
    w.h.RunUntil(0.5);
    EXPECT_TRUE(w.window().activeSelf());
    EXPECT_FALSE(w.story().GetBooleanVariable("PauzingNow"));
}

TEST(StatusWindow, TheItemPageShowsHeldItemsAndTheirDescriptionsOnFocus) {
    StatusWindow w({0, 5});
    ASSERT_TRUE(w.loaded);
    w.h.Input("0.5 press Start\n1 tap " + kMain + "/MenuArea/ItemsButton");
    w.h.RunUntil(1);
    EXPECT_FALSE(w.Page("MainPage")->activeSelf());
    ASSERT_TRUE(w.Page("ItemPage")->activeSelf());
    EXPECT_EQ(w.FocusPath(), kItems + "/MenuArea/BackButton");
    engine::Entity& slots = *w.h.Find(kSlots);
    // A slot is built for each of the twelve items, held or not, so a slot's position equals its
    // item number.
    ASSERT_EQ(slots.childCount(), 12);
    for (int i = 0; i < 12; ++i) {
        engine::Entity& slot = *slots.GetChild(i);
        EXPECT_EQ(slot.name(), "Item" + std::to_string(i));
        // The picture and the button sit on the slot's first child, the "Face" that the taps below
        // aim at. For an item not held the image is disabled and the button cannot be pressed.
        auto* image = slot.GetChild(0)->GetComponent<engine::Image>();
        auto* button = slot.GetChild(0)->GetComponent<engine::Button>();
        const bool held = i == 0 || i == 5;
        EXPECT_EQ(image->enabled(), held) << i;
        EXPECT_EQ(button->interactable, held) << i;
        if (held) {
            ASSERT_TRUE(image->sprite) << i;
            EXPECT_EQ(image->sprite->name(), i == 0 ? "item_cup_water" : "item_tusinsouti");
        }
    }

    // Item 3 is not held, so its tap leaves the focus on the back button. Items 5 and 0 are held,
    // and tapping each puts its description in the page's text.
    w.h.Input("1.5 tap " + kSlots + "/Item3/Face\n2 tap " + kSlots + "/Item5/Face\n2.5 tap " + kSlots + "/Item0/Face");
    w.h.RunUntil(1.5);
    EXPECT_EQ(w.FocusPath(), kItems + "/MenuArea/BackButton") << "an empty slot cannot take the focus";
    w.h.RunUntil(2);
    EXPECT_EQ(w.FocusPath(), kSlots + "/Item5/Face");
    EXPECT_EQ(InfoText(w, kItems), "これがあれば離れていても、\nディアと連絡が取れる。");
    w.h.RunUntil(2.5);
    EXPECT_EQ(InfoText(w, kItems), "貴重な雨水。");
}

TEST(StatusWindow, HidingAndShowingTheItemPageRebuildsTheSlotsFromCurrentPossession) {
    StatusWindow w({0});
    ASSERT_TRUE(w.loaded);
    // Item 3 is granted at 1.5 while the page is open with the slots built at 1. The page is
    // hidden at 2 and shown again at 2.5, and that second showing is what picks the item up.
    w.h.Input("0.5 press Start\n1 tap " + kMain + "/MenuArea/ItemsButton\n"
              "1.5 call UI/UI_script StatusWindowStatus.ItemGet3\n"
              "2 tap " + kItems + "/MenuArea/BackButton\n"
              "2.5 tap " + kMain + "/MenuArea/ItemsButton");
    w.h.RunUntil(1.5);
    // Looks the slot up by path on each call. The slots are thrown away and rebuilt between the
    // checks, so a pointer kept from the first showing must not be used after the second.
    auto slotImage = [&](int i) { return w.h.Get<engine::Image>(kSlots + "/Item" + std::to_string(i) + "/Face"); };
    EXPECT_FALSE(slotImage(3)->enabled()) << "a change while the page is shown waits for the next showing";
    w.h.RunUntil(2);
    EXPECT_TRUE(w.Page("MainPage")->activeSelf());
    EXPECT_EQ(w.h.Find(kSlots)->childCount(), 0) << "the slots go with the page";
    w.h.RunUntil(2.5);
    ASSERT_EQ(w.h.Find(kSlots)->childCount(), 12);
    EXPECT_TRUE(slotImage(0)->enabled());
    EXPECT_TRUE(slotImage(3)->enabled());
    // Item 4 was never granted, so its empty slot shows that the rebuild follows possession and
    // does not just enable everything.
    EXPECT_FALSE(slotImage(4)->enabled());
}

// The slots are filled from possession as it stands when the page is built. If the page is already
// active at load, that happens before the story's variables are restored, so item 1 ends up held
// while its slot stays empty.
TEST(StatusWindow, AnItemPageShownAtLoadIsBuiltBeforePossessionComesBack) {
    std::ifstream in(engine::test::FixturePath("game/inventory/fixtures/statuswindow.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    // Open the window on its item page, as a scene saved that way would be.
    for (const char* name : {"\"name\": \"PropertyWindow\",", "\"name\": \"ItemPage\","}) {
        // Finds the first inactive flag after the entity's name, so the name has to come before
        // its own flag in the scene text. If the name is missing, the inner search gives npos, the
        // outer one then finds nothing, and the assertion below stops the test.
        auto at = scene.find("\"active\": false", scene.find(name));
        ASSERT_NE(at, std::string::npos);
        // 15 is the length of the text being replaced, "active": false with its quotes and space;
        // the replacement is one character shorter.
        scene.replace(at, 15, "\"active\": true");
    }
    // The runtime is built directly because the StatusWindow fixture loads the scene file
    // unchanged.
    engine::test::Harness h(game::RegisterAllTypes, inventorytest::ContentConfig());
    ASSERT_TRUE(h.LoadText(scene, "statuswindow-open.json"));
    // Set after loading and before the first frame, the same moment at which the fixture raises
    // its held items.
    h.Get<engine::Flowchart>("Story")->SetBooleanVariable("HaveItem1", true);
    h.Frame();
    EXPECT_TRUE(h.Get<game::StatusWindowStatus>("UI/UI_script")->GetItemFlag(1));
    EXPECT_FALSE(h.Get<engine::Image>(kSlots + "/Item1/Face")->enabled()) << "built before the restore at start";
}

// The page passed here is not one the window manages. Both listed pages are hidden and the focus
// moves to the first menu element of the given page, although that page itself stays inactive.
TEST(StatusWindow, APageOutsideTheListHidesTheListedOnesAndStillTakesTheFocus) {
    StatusWindow w;
    ASSERT_TRUE(w.loaded);
    w.h.Input("0.5 press Start\n1 call " + kMain + "/MenuArea/ItemsButton ButtonEvent.WindowOnOff @UI/LoosePage");
    w.h.RunUntil(1);
    EXPECT_FALSE(w.Page("MainPage")->activeSelf());
    EXPECT_FALSE(w.Page("ItemPage")->activeSelf());
    EXPECT_FALSE(w.h.Find("UI/LoosePage")->activeSelf()) << "an unlisted page is not shown";
    EXPECT_EQ(w.FocusPath(), "UI/LoosePage/MenuArea/Hello");
}

TEST(StatusWindow, ButtonsBehindAClosedCanvasGroupIgnoreEverythingButTheReturnRequest) {
    StatusWindow w;
    ASSERT_TRUE(w.loaded);
    const std::string menu = kMain + "/MenuArea/";
    w.h.Input("0.5 press Start");
    w.h.RunUntil(0.5);
    // The group is closed after the window has opened, so the focus and the help text already have
    // known values that the refused requests must leave as they are.
    w.h.Get<engine::CanvasGroup>("UI/PropertyWindow")->interactable = false;
    w.h.Input("1 call " + menu + "CloseButton ButtonEvent.OnSelected\n"
              "1.1 call " + menu + "ItemsButton ButtonEvent.WindowOnOff @" + kItems + "\n"
              "1.2 call " + menu + "HideButton ButtonEvent.DisableWindow\n"
              "1.3 call " + menu + "CloseButton ButtonEvent.SelectReturnButton");
    // Three requests have been made by now: take the focus, switch the page, hide the hierarchy.
    // The checks below cover them in that order, each finding the state from before.
    w.h.RunUntil(1.2);
    EXPECT_EQ(w.FocusPath(), menu + "ItemsButton");
    EXPECT_EQ(InfoText(w, kMain), "もちものを見る");
    EXPECT_TRUE(w.Page("MainPage")->activeSelf());
    EXPECT_TRUE(w.h.Find("UI")->activeSelf());
    // The return request moves the focus to "Exit" even though the group is still closed.
    w.h.RunUntil(1.3);
    EXPECT_EQ(w.FocusPath(), menu + "Exit");

    // Two of the refused requests are repeated with the group open and now work, which shows that
    // the closed group was what held them back.
    w.h.Get<engine::CanvasGroup>("UI/PropertyWindow")->interactable = true;
    w.h.Input("1.5 call " + menu + "CloseButton ButtonEvent.OnSelected\n2 call " + menu + "HideButton ButtonEvent.DisableWindow");
    w.h.RunUntil(1.5);
    EXPECT_EQ(w.FocusPath(), menu + "CloseButton");
    EXPECT_EQ(InfoText(w, kMain), "とじる");
    w.h.RunUntil(2);
    EXPECT_FALSE(w.h.Find("UI")->activeSelf()) << "the whole hierarchy of the button is hidden";
}

TEST(StatusWindow, AFocusRequestGivesTheFocusToItsChosenEntity) {
    StatusWindow w;
    ASSERT_TRUE(w.loaded);
    w.h.Input("0.5 press Start\n1 call " + kMain + "/MenuArea/Exit opButton.FirstSelect");
    // Confirms where the focus starts, so that its later place can be put down to the request.
    w.h.RunUntil(0.5);
    EXPECT_EQ(w.FocusPath(), kMain + "/MenuArea/ItemsButton");
    w.h.RunUntil(1);
    // The request is made on "Exit" but the focus goes to "CloseButton", so the target is a chosen
    // entity and not the one that carries the component. The help text follows the focus here as
    // well.
    EXPECT_EQ(w.FocusPath(), kMain + "/MenuArea/CloseButton");
    EXPECT_EQ(InfoText(w, kMain), "とじる");
}

}  // namespace
