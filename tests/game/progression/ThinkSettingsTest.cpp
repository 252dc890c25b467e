// The thinking prompt as a player sees it: a thought typed out, lingering, floating away, and the two
// keywords that summon the big bird or roll the credits.
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/progression/ThinkSettings.hpp"
#include "tests/game/progression/ProgressionFixture.hpp"

using engine::test::Harness;

namespace {

// Plays one thought from typing to its end and offers short accessors for what the player sees of
// it. The constructor only queues the input; a test then moves the clock with h.RunUntil and reads
// the state at chosen times. Those times follow one sum: submitted at 1 s, plus 0.1 s a character,
// plus 9 s until the thought is gone. Many checks come in pairs, one frame before a moment and at
// it, so a change that comes too early fails as well as one too late.
struct Prompt {
    Harness h{game::RegisterAllTypes};

    // Types the thought at 0.5 s and submits it at 1 s, so that it starts typing out in the frame at 1 s.
    explicit Prompt(const std::string& thought) {
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed load
        // is recorded and the test goes on.
        EXPECT_TRUE(h.LoadText(progressiontest::ThinkScene()));
        h.Frame();
        blocker().SetActive(true);  // the prompt is opened behind the touch blocker
        // The thought stands in quotes so that one made of blanks still reaches the field. Submit
        // works without a tap because the scene gives the field the focus.
        h.Input("0.5 text \"" + thought + "\"\n1 press Submit");
    }
    engine::Text& label() { return *h.Get<engine::Text>("UI/MovePanel/Thought"); }
    engine::RectTransform& panel() { return *h.Get<engine::RectTransform>("UI/MovePanel"); }
    engine::Entity& blocker() { return *h.Find("UI/Blocker"); }
    // The bird is looked up while inactive too, so a test can check that it is hidden or show it
    // beforehand.
    engine::Entity& bird() { return *h.Find("BigBird"); }
    std::string field() { return h.Get<engine::InputField>("UI/Field")->text(); }
    bool thinking() { return h.Get<engine::Animator>("Avatar")->GetBool("isThinking"); }
    // The menu bar's height: 140 shown, -100 slid away (each slide takes well under half a second).
    float bar() { return h.Get<engine::RectTransform>("UI/MenuBar")->anchoredPosition().y; }
};

TEST(ThinkSettings, AThoughtTypesOutLingersAndFloatsAwayNineSecondsAfterTyping) {
    Prompt p("0123456789");
    p.h.RunUntil(1);
    EXPECT_TRUE(p.h.log().Contains("0123456789")) << "the thought has a log line of its own";
    // The field is emptied on submission, while the thought lives on in the label.
    EXPECT_EQ(p.field(), "");
    p.h.RunUntil(2 - engine::test::kFrameStep);
    EXPECT_NE(p.label().text, "0123456789");
    p.h.RunUntil(2);
    EXPECT_EQ(p.label().text, "0123456789") << "10 characters at 0.1 s each type out in 1 s";
    EXPECT_FLOAT_EQ(p.bar(), -100) << "the menu bar slid away as the thought began";
    p.h.RunUntil(3);
    EXPECT_FLOAT_EQ(p.label().GetAlpha(), 1);

    // Halfway through the float the scale and height are checked only for their direction, which
    // leaves the easing free to change. The blocker and the pose must hold until the thought has
    // gone.
    p.h.RunUntil(8);  // floating away since 5 s
    EXPECT_GT(p.panel().transform().localScale().x, 1);
    EXPECT_GT(p.panel().anchoredPosition().y, -450);
    EXPECT_TRUE(p.blocker().activeSelf());
    EXPECT_TRUE(p.thinking());
    p.h.RunUntil(11 - engine::test::kFrameStep);
    EXPECT_NE(p.label().text, "");
    p.h.RunUntil(11);
    EXPECT_EQ(p.label().text, "");
    EXPECT_FLOAT_EQ(p.label().GetAlpha(), 0);
    // The panel and label return to their starting place and size, so that the next thought does
    // not begin where this one floated off.
    EXPECT_EQ(p.panel().anchoredPosition(), (engine::Vector2{0, -450}));
    EXPECT_EQ(p.panel().transform().localScale(), engine::Vector3::One());
    EXPECT_EQ(p.label().transform().localScale(), engine::Vector3::One());
    EXPECT_FALSE(p.blocker().activeSelf());
    EXPECT_FALSE(p.thinking());
    EXPECT_FALSE(p.h.log().Contains("credits rolled"));
    EXPECT_FALSE(p.bird().activeSelf());
    p.h.RunUntil(11.5);
    EXPECT_FLOAT_EQ(p.bar(), 140) << "the menu bar came back";
}

TEST(ThinkSettings, TheBigBirdsNameAnywhereInAThoughtSummonsItWhenTheThoughtHasGone) {
    Prompt p("ねえデカイトリさん");  // 9 characters: typed by 1.9 s, gone at 10.9 s
    // The name is recognised on submission, but the bird itself waits until the thought has gone.
    // Length counts characters, not UTF-8 bytes: 9 characters give 1 + 0.9 + 9 = 10.9 s.
    p.h.RunUntil(1);
    EXPECT_TRUE(p.h.log().Contains("デカイトリ召喚中フラグ"));
    EXPECT_EQ(p.field(), "");
    p.h.RunUntil(10.9 - engine::test::kFrameStep);
    EXPECT_FALSE(p.bird().activeSelf());
    p.h.RunUntil(10.9);
    EXPECT_TRUE(p.bird().activeSelf());
    EXPECT_FALSE(p.blocker().activeSelf()) << "the blocker comes down as the bird starts to grow";
    EXPECT_LT(p.bird().transform().localScale().x, 0.1f);
    p.h.RunUntil(11.4);
    EXPECT_FLOAT_EQ(p.bar(), 140) << "the menu bar comes back while the bird grows";
    // Half a second in, the bird is still below its full size of 0.1, which it reaches at 11.9 s,
    // one second after it appeared.
    EXPECT_LT(p.bird().transform().localScale().x, 0.1f);
    p.h.RunUntil(11.9);
    EXPECT_EQ(p.bird().transform().localScale(), (engine::Vector3{0.1f, 0.1f, 0.1f}));
}

TEST(ThinkSettings, TheBigBirdsNameWhileTheBirdIsHereFloatsAwayButKeepsTheTypedText) {
    Prompt p("デカイトリ");
    // Shown before the submission at 1 s, so the thought meets a bird that is already there.
    p.bird().SetActive(true);
    p.h.RunUntil(1);
    EXPECT_FALSE(p.h.log().Contains("デカイトリ召喚中フラグ"));
    EXPECT_EQ(p.field(), "デカイトリ");
    p.h.RunUntil(10.5);
    EXPECT_EQ(p.label().text, "");
    EXPECT_FALSE(p.blocker().activeSelf());
    p.h.RunUntil(11);
    EXPECT_FLOAT_EQ(p.bar(), 140);
    // The scale is still the 0.01 of the scene; a second summons would have grown the bird to 0.1.
    EXPECT_EQ(p.bird().transform().localScale(), (engine::Vector3{0.01f, 0.01f, 0.01f})) << "no second summons";
}

TEST(ThinkSettings, OnlyTheExactCreditsWordRollsTheCreditsAndTheMenuBarStaysAway) {
    struct Case {
        const char* thought;
        double gone;
        bool credits;
    };
    // The lengths are 5, 7 and 6 characters, which gives 1 + 0.5 + 9 = 10.5 s, then 10.7 s and
    // 10.6 s. The last two contain the word with something before or after it, so a search within
    // the text would wrongly roll the credits.
    const Case cases[] = {{"クレジット", 10.5, true}, {"あのクレジット", 10.7, false}, {"クレジット！", 10.6, false}};
    for (const Case& c : cases) {
        Prompt p(c.thought);
        p.h.RunUntil(c.gone - engine::test::kFrameStep);
        EXPECT_FALSE(p.h.log().Contains("credits rolled")) << c.thought;
        p.h.RunUntil(c.gone);
        EXPECT_EQ(p.h.log().Contains("credits rolled"), c.credits) << c.thought;
        EXPECT_FALSE(p.blocker().activeSelf()) << c.thought;
        EXPECT_FALSE(p.bird().activeSelf()) << c.thought;
        // Half a second is enough for the bar to slide back, so a bar still at -100 was left there
        // and is not merely on its way.
        p.h.RunUntil(c.gone + 0.5);
        EXPECT_FLOAT_EQ(p.bar(), c.credits ? -100 : 140) << c.thought << ": the credits bring the menu bar back themselves";
    }
}

TEST(ThinkSettings, AnEmptyOrBlankThoughtEndsThePoseAndLowersTheBlocker) {
    // The last entry is two ideographic spaces, which a Japanese keyboard types; they must count
    // as blank just like the ASCII space.
    for (const char* blank : {"", " ", "\u3000\u3000"}) {
        Prompt p(blank);
        p.h.RunUntil(1);
        EXPECT_TRUE(p.h.log().Contains("入力無し")) << "'" << blank << "'";
        EXPECT_FALSE(p.blocker().activeSelf());
        EXPECT_FALSE(p.thinking());
        // By 3 s a thought would have been typing and the bar long gone, so this catches a blank
        // that starts the routine late.
        p.h.RunUntil(3);
        EXPECT_FLOAT_EQ(p.bar(), 140) << "the menu bar never moved";
        EXPECT_EQ(p.label().text, "");
    }
    // One visible character after a wide space is enough to make a thought, so looking at the
    // first character alone would not do.
    EXPECT_FALSE(game::IsBlankText("\u3000あ"));
}

}  // namespace
