/*
 * Checks how marked-up text is split into styled runs and how UTF-8 is decoded to code points and
 * encoded again. The markup cases flatten the parser's runs into one string through Describe, so
 * text, style and run boundaries are compared together. The decoder cases compare code points
 * directly, broken input included.
 */
#include <gtest/gtest.h>

#include "frontend/RichText.hpp"
#include "frontend/Utf8.hpp"

using frontend::ParseRichText;
using frontend::RunStyle;

namespace {

// Runs as "text|b|i|size|#rrggbbaa" for compact comparisons.
std::string Describe(const std::vector<frontend::StyledRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        // Nine characters and the terminator fit while channels stay within 0 to 1. Adding 0.5
        // rounds to the nearest byte, so 0x80 comes back as 80 and not 7f.
        char color[16];
        std::snprintf(color, sizeof color, "#%02x%02x%02x%02x", int(r.style.color.r * 255 + 0.5f),
                      int(r.style.color.g * 255 + 0.5f), int(r.style.color.b * 255 + 0.5f), int(r.style.color.a * 255 + 0.5f));
        out += "[" + r.text + "|" + (r.style.bold ? "b" : "-") + (r.style.italic ? "i" : "-") + "|" +
               std::to_string(int(r.style.size)) + "|" + color + "]";
    }
    return out;
}

}  // namespace

// Closing a tag restores the enclosing style: after the inner blue ends, "c" is red again. Short
// colours double their digits, so #00f gives 0000ff, and a tag left open, as in "<<b>x", applies
// to the end.
TEST(RichText, TagsBecomeStylesAndUnknownMarkupShowsAsTyped) {
    RunStyle base;
    base.size = 36;
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"たき火", "[たき火|--|36|#ffffffff]"},
        {"<b>太</b>字", "[太|b-|36|#ffffffff][字|--|36|#ffffffff]"},
        {"<i><b>x</b>y</i>", "[x|bi|36|#ffffffff][y|-i|36|#ffffffff]"},
        {"<color=#ff000080>赤</color>", "[赤|--|36|#ff000080]"},
        {"<color=red>a<color=#00f>b</color>c</color>", "[a|--|36|#ff0000ff][b|--|36|#0000ffff][c|--|36|#ff0000ff]"},
        {"<size=72>大</size>小", "[大|--|72|#ffffffff][小|--|36|#ffffffff]"},
        // A typed tag cannot ask for an enormous size.
        {"<size=99999>x</size>", "[x|--|400|#ffffffff]"},
        // Not ours, not well formed, or closing nothing: shown as typed.
        {"<u>x</u>", "[<u>x</u>|--|36|#ffffffff]"},
        {"a < b > c", "[a < b > c|--|36|#ffffffff]"},
        {"</b>x", "[</b>x|--|36|#ffffffff]"},
        {"<size=-3>x", "[<size=-3>x|--|36|#ffffffff]"},
        {"<color=#12345>x", "[<color=#12345>x|--|36|#ffffffff]"},
        {"<b", "[<b|--|36|#ffffffff]"},
        {"<<b>x", "[<|--|36|#ffffffff][x|b-|36|#ffffffff]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.text, base)), c.expected) << c.text;
}

TEST(RichText, PlainModeKeepsTagsAndStripShowsWhatAReaderSees) {
    EXPECT_EQ(Describe(ParseRichText("<b>x</b>", RunStyle{}, false)), "[<b>x</b>|--|36|#ffffffff]");
    EXPECT_EQ(frontend::StripRichText("<color=#fff>デカイ</color><b>トリ</b>"), "デカイトリ");
}

TEST(Utf8, BrokenSequencesBecomeReplacementMarksOneByteAtATime) {
    using V = std::vector<std::uint32_t>;
    // The second character is the bytes E3 81 9F, whose payload bits 3, 01 and 1F join to 0x305F.
    EXPECT_EQ(frontend::DecodeUtf8("aた🔥"), (V{'a', 0x305F, 0x1F525}));
    EXPECT_EQ(frontend::DecodeUtf8("\xE3\x81"), (V{0xFFFD, 0xFFFD}));        // cut short
    EXPECT_EQ(frontend::DecodeUtf8("\xC0\xAF!"), (V{0xFFFD, 0xFFFD, '!'}));  // overlong
    EXPECT_EQ(frontend::DecodeUtf8("\xED\xA0\x80"), (V{0xFFFD, 0xFFFD, 0xFFFD}));  // a surrogate
    std::string back;
    // Only valid text survives this round trip; a replaced byte would be encoded as U+FFFD.
    for (std::uint32_t cp : frontend::DecodeUtf8("たき火🔥")) frontend::AppendUtf8(back, cp);
    EXPECT_EQ(back, "たき火🔥");
}
