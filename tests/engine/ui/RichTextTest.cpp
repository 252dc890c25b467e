// Rich-text markup of labels: which runs of which style a marked-up line shows, and that a typing tween
// hides exactly the markup a label applies.
#include <gtest/gtest.h>

#include "engine/tween/TextTween.hpp"
#include "engine/ui/RichText.hpp"

namespace engine {
namespace {

TEST(RichText, MarkupSplitsTextIntoStyledRuns) {
    const Color base{1, 1, 1, 1};
    auto runs = ParseRichText("a<b>b<i>c</i></b><color=#ff000080>d</color><size=60>e</size>", base, 40);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], (TextRun{"a", false, false, base, 40}));
    EXPECT_EQ(runs[1], (TextRun{"b", true, false, base, 40}));
    EXPECT_EQ(runs[2], (TextRun{"c", true, true, base, 40}));
    EXPECT_EQ(runs[3], (TextRun{"d", false, false, Color{1, 0, 0, 128.0f / 255.0f}, 40}));
    EXPECT_EQ(runs[4], (TextRun{"e", false, false, base, 60}));
}

TEST(RichText, WhatIsNotMarkupShowsAsTyped) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"<b>太字</b>です", "太字です"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"</b>stray", "</b>stray"},
        {"<color=red>x</color>", "<color=red>x</color>"},  // only #rrggbb[aa] colours, so the close is unmatched
        {"<size=abc>x", "<size=abc>x"},
        {"<b>open", "open"},
        {"<u>x</u>", "<u>x</u>"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichText(c.text), c.shown) << c.text;
}

// Each text as a label shows it, and the first three units a typing tween shows of it: a malformed or
// unknown tag, or a closing tag with nothing of its kind open, is typed out like the label shows it.
TEST(RichText, TypingHidesExactlyTheMarkupALabelApplies) {
    const struct {
        const char* text;
        const char* shown;     // by the label
        const char* typedTo3;  // by the tween after 3 visible units
    } cases[] = {
        {"<b>bold</b>", "bold", "<b>bol"},
        {"<color=#ff0000>red</color>", "red", "<color=#ff0000>red</color>"},
        {"<color='#00ff0080'>g</color>!", "g!", "<color='#00ff0080'>g</color>!"},
        {"<size=60>big</size>", "big", "<size=60>big</size>"},
        {"<color=red>hi</color>", "<color=red>hi</color>", "<co"},
        {"<size=0>x</size>", "<size=0>x</size>", "<si"},
        {"<size=10001>x", "<size=10001>x", "<si"},
        {"<color=#12345>x", "<color=#12345>x", "<co"},
        {"<u>x</u>", "<u>x</u>", "<u>"},
        {"</b>x", "</b>x", "</b"},
        {"<b>a</i>b</b>", "a</i>b", "<b>a</"},
        {"<color=#ff0000>open to the end", "open to the end", "<color=#ff0000>ope"},
        {"<b<i>x</i>", "<bx", "<b<i>x</i>"},
        {"a < b > c", "a < b > c", "a <"},
        {"<color=", "<color=", "<co"},
        {"<b>木の実</b>", "木の実", "<b>木の実</b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripRichText(c.text), c.shown);
        EXPECT_EQ(detail::VisibleUtf16Length(c.text, true), Utf16Length(c.shown));
        EXPECT_EQ(detail::TypedText("", c.text, 3, true), c.typedTo3);
        EXPECT_EQ(detail::TypedText("", c.text, detail::VisibleUtf16Length(c.text, true), true), c.text);
    }
}

}  // namespace
}  // namespace engine
