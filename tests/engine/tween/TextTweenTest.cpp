// Typed-out text as the speech panel shows it, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/TextTween.hpp"
#include "tests/engine/tween/ScriptedEntity.hpp"

namespace {

using engine::test::ScriptedScene;

// Entry 0 is the label as it stands after the frame that made the tween, and entry i is the label
// i frames later, so 0.1 s lies three entries on. The start text is taken by value because it
// becomes the label that the tween reads and writes.
std::vector<std::string> Typing(std::string from, const std::string& to, float duration,
                                engine::Ease ease = engine::Ease::Linear) {
    ScriptedScene s;
    std::string label = std::move(from);
    std::vector<std::string> shown;
    s.InUpdate([&] {
        engine::TweenText(*s.a, &label, [&] { return label; }, [&](const std::string& t) { label = t; }, to, duration)
            .SetEase(ease);
    });
    shown.push_back(label);
    // One frame more than the duration, so that the finished text is among the samples even if the
    // cast rounds down.
    for (int i = 0; i < static_cast<int>(duration * 30) + 1; ++i) {
        s.h.Frame();
        shown.push_back(label);
    }
    return shown;
}

// The text has five visible characters, a to e, so over 0.5 s one of them appears every three
// frames.
TEST(TextTween, MarkupIsAppliedWholeAndNeverTypedOut) {
    const std::string end = "ab<b>cd</b>e";
    auto shown = Typing("", end, 5 * 0.1f);
    EXPECT_EQ(shown.back(), end);
    std::vector<std::string> distinct;
    for (const std::string& t : shown) {
        EXPECT_EQ(end.compare(0, t.size(), t), 0) << "'" << t << "' is not a prefix";
        // Equal counts of opening and closing brackets show that no sample was cut in the middle
        // of a tag.
        EXPECT_EQ(std::count(t.begin(), t.end(), '<'), std::count(t.begin(), t.end(), '>')) << "partial tag in '" << t << "'";
        // Each state lasts several frames, so repeats are folded to leave only the order of the
        // states.
        if (distinct.empty() || distinct.back() != t) distinct.push_back(t);
    }
    // A tag comes together with the character before it: "ab" and "ab<b>cd" never show, because
    // the markup following b and d is already there.
    const std::vector<std::string> expected = {"", "a", "ab<b>", "ab<b>c", "ab<b>cd</b>", "ab<b>cd</b>e"};
    EXPECT_EQ(distinct, expected);
}

TEST(TextTween, SameTextShowsNoChangeAndAnotherTextIsReplacedFromTheFront) {
    for (const std::string& t : Typing("ab<b>cd</b>e", "ab<b>cd</b>e", 0.5f)) EXPECT_EQ(t, "ab<b>cd</b>e");
    // Three characters in 0.3 s are replaced one by one from the left: xyz, ayz, abz, abc.
    auto shown = Typing("xyz", "abc", 0.3f);
    EXPECT_EQ(shown.front(), "xyz");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ayz"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "abz"), shown.end());
    EXPECT_EQ(shown.back(), "abc");
}

TEST(TextTween, LengthsCountUtf16UnitsAndNeverSplitAPair) {
    EXPECT_EQ(engine::Utf16Length("abc"), 3u);
    // Each of these characters takes three bytes in UTF-8 but a single UTF-16 unit.
    EXPECT_EQ(engine::Utf16Length("おはよう"), 4u);
    EXPECT_EQ(engine::Utf16Length("a\xF0\x9F\x98\x80"), 3u);  // U+1F600 counts 2
    EXPECT_EQ(engine::Utf16Length("<b>x</b>"), 8u);          // markup included
    EXPECT_EQ(engine::Utf16Length("\xFF\xFE"), 2u);           // broken bytes count one each

    // Over 3 units: "a" shows at the first third, the pair only once both its units fit.
    auto shown = Typing("", "a\xF0\x9F\x98\x80", 0.3f);
    for (const std::string& t : shown) EXPECT_TRUE(t == "" || t == "a" || t == "a\xF0\x9F\x98\x80") << t;
    // Entry 3 is at 0.1 s, where one unit is due, and entry 6 at 0.2 s, where two are. The second
    // unit would be half of the pair, so it is held back.
    EXPECT_EQ(shown[3], "a");
    EXPECT_EQ(shown[6], "a");
    EXPECT_EQ(shown.back(), "a\xF0\x9F\x98\x80");
}

TEST(TextTween, UnknownTagsAndPlainModeAreTypedAsCharacters) {
    // "<3 " is no known tag and counts three, the colour tags count nothing, and "red" adds three.
    EXPECT_EQ(engine::detail::VisibleUtf16Length("<3 <color=#ff0000>red</color>", true), 6u);
    // With markup turned off the tags are ordinary characters: three, one and four.
    EXPECT_EQ(engine::detail::VisibleUtf16Length("<b>x</b>", false), 8u);
    EXPECT_EQ(engine::detail::TypedText("", "<b>xy</b>", 1, false), "<");
}

}  // namespace
