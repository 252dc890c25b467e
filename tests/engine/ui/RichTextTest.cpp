// Rich-text markup of labels: which runs of which style a marked-up line shows.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
