// The price buttons of story chapters (nuts) and shop items (fish): whether the price shows as payable,
// whether a press opens the panel, and labels that hold no price.
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/progression/PriceLabel.hpp"
#include "tests/game/progression/ProgressionFixture.hpp"

using engine::test::Harness;

namespace {

// Sets the nut and fish counts on one shared counter, lets frames, taps or direct calls run, and
// checks two price buttons against them. The story button is paid in nuts and the shop button in
// fish, so a mix-up of the two counts shows. ExpectShown ties the button's interactable state to
// the colour of both its labels, which must agree. Opening a panel swaps it with its holder and
// leaves the count alone.
void ExpectShown(Harness& h, const std::string& button, bool payable, const std::string& why) {
    const engine::Color expected = payable ? game::kPriceAffordable : game::kPriceTooHigh;
    EXPECT_EQ(h.Get<engine::Button>("UI/" + button)->interactable, payable) << why;
    for (const char* label : {"/Price", "/About"}) {
        const engine::Color c = h.Get<engine::Text>("UI/" + button + label)->color;
        EXPECT_FLOAT_EQ(c.r, expected.r) << why << label;
        EXPECT_FLOAT_EQ(c.g, expected.g) << why << label;
        EXPECT_FLOAT_EQ(c.b, expected.b) << why << label;
        EXPECT_FLOAT_EQ(c.a, 1) << why << label;
    }
}

TEST(PriceButton, ShowsEveryFrameWhetherTheCountPaysThePrice) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(progressiontest::PriceScene("10", "3")));
    // The reference stays good for the whole test, since the scene is loaded once; the cases below
    // write through it.
    auto& counter = *h.Get<game::Counter>("Game/Counter");
    struct Case {
        int nuts, fish;
        bool storyPayable, shopPayable;
    };
    // With prices 10 and 3, the first three rows step across the limit: one short is refused, the
    // exact price and one above are accepted. The last row has no nuts but enough fish, so the
    // buttons must differ.
    const Case cases[] = {{9, 2, false, false}, {10, 3, true, true}, {11, 4, true, true}, {0, 3, false, true}};
    for (const Case& c : cases) {
        counter.scoreKinomi = c.nuts;
        counter.scoreFish = c.fish;
        // The counts are changed behind the buttons' backs, and one frame must be enough for the
        // buttons to notice. The second row also shows that a button turned off comes back on.
        h.Frame();
        const std::string why = std::to_string(c.nuts) + " nuts, " + std::to_string(c.fish) + " fish";
        ExpectShown(h, "Story", c.storyPayable, why);
        ExpectShown(h, "Shop", c.shopPayable, why);
    }
}

TEST(PriceButton, APressOpensThePanelOnlyWhenThePriceIsThereAndSpendsNothing) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(progressiontest::PriceScene("10", "3")));
    auto& counter = *h.Get<game::Counter>("Game/Counter");
    counter.scoreKinomi = 9;
    counter.scoreFish = 3;
    // The tap meets a button that is off, but the direct call goes round the button, so
    // StoryKaihou has to compare the price itself.
    h.Input("0.5 tap UI/Story\n"
            "0.6 call UI/Story UIstoryButton.StoryKaihou\n"
            "1 tap UI/Shop");
    h.RunUntil(0.6);
    EXPECT_FALSE(h.Find("UI/StoryPanel")->activeSelf()) << "nine nuts do not open a ten-nut chapter";
    EXPECT_TRUE(h.Find("UI/StoryHolder")->activeSelf());
    h.RunUntil(1);
    EXPECT_TRUE(h.Find("UI/ShopPanel")->activeSelf());
    // The holder is hidden as the panel is shown; both halves of the swap are checked, here and
    // for the story below.
    EXPECT_FALSE(h.Find("UI/ShopHolder")->activeSelf());
    EXPECT_EQ(counter.scoreFish, 3) << "the price is paid by the opened panel, not the button";

    counter.scoreKinomi = 10;
    // Input times count from the start of the run, not from this call, so the new line has to lie
    // after the 1 s already reached.
    h.Input("1.5 tap UI/Story");
    h.RunUntil(1.5);
    EXPECT_TRUE(h.Find("UI/StoryPanel")->activeSelf());
    EXPECT_FALSE(h.Find("UI/StoryHolder")->activeSelf());
    EXPECT_EQ(counter.scoreKinomi, 10);
}

TEST(PriceButton, ALabelWithoutAWholeNumberKeepsItsButtonOffAndSaysSo) {
    // The rejected texts include a fraction, full-width digits and a space between digits: parsing
    // must take the whole label, and not stop at the leading 12 or 1.
    for (const std::string bad : {"abc", "", "12.5", "１０", "1 0"}) {
        Harness h(game::RegisterAllTypes);
        ASSERT_TRUE(h.LoadText(progressiontest::PriceScene(bad, " -2 ")));
        auto& counter = *h.Get<game::Counter>("Game/Counter");
        // With a thousand nuts a misread price such as 0, 1 or 12 would be payable, so just the
        // refusal of the label can keep the button off.
        counter.scoreKinomi = 1000;
        h.Input("0.5 tap UI/Story\n0.6 call UI/Story UIstoryButton.StoryKaihou");
        h.RunUntil(0.6);
        EXPECT_TRUE(h.log().Contains("price label 'UI/Story/Price' of the button 'UI/Story' holds '" + bad +
                                     "', not a whole number; the button stays off"))
            << "'" << bad << "'";
        EXPECT_FALSE(h.Get<engine::Button>("UI/Story")->interactable) << "'" << bad << "'";
        EXPECT_FALSE(h.Find("UI/StoryPanel")->activeSelf()) << "'" << bad << "' must not sell the chapter for nothing";
        // One bad label must not disturb the other button. The shop's " -2 " is read as -2, a
        // price that a count of zero already meets.
        ExpectShown(h, "Shop", true, "spaces around a (negative) whole number still make a price");
    }
}

}  // namespace
