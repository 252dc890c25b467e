// Layout and the glyph atlas with the real Japanese font (Debian's fonts-noto-cjk, which install-deps
// brings); without it these tests skip and say so.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/FontLocator.hpp"
#include "frontend/GlyphAtlas.hpp"
#include "frontend/TextLayout.hpp"
#include "tests/frontend/support/JapaneseFont.hpp"

namespace {

using Text = frontendtest::JapaneseFontTest;

}  // namespace

TEST_F(Text, TheJapaneseFaceOfTheCollectionIsChosen) {
    // The collection's Japanese font draws the Japanese forms; every kana and common kanji is there.
    for (std::uint32_t cp : {0x3042u, 0x30ABu, 0x706Bu, 0x9CE5u, 0xFF01u}) EXPECT_TRUE(fonts_->Face(frontend::FontStyle::Regular).HasGlyph(cp)) << cp;
    frontend::LineMetrics m = fonts_->Face(frontend::FontStyle::Regular).Metrics(20);
    EXPECT_GT(m.lineHeight, 20);
    EXPECT_LT(m.lineHeight, 40);
}

TEST_F(Text, LineBreaksWrappingAndAlignment) {
    frontend::TextBox box;
    box.rect = {10, 100, 200, 300};
    // Full-width characters at 20 px advance 20 px each: ten fit a 200 px line.
    auto wrapped = Layout("あいうえおかきくけこさしすせそ", box);
    EXPECT_EQ(wrapped.lineCount, 2);
    ASSERT_EQ(wrapped.glyphs.size(), 15u);
    EXPECT_FLOAT_EQ(wrapped.glyphs[10].x, 10);  // "さ" starts the second line
    EXPECT_LT(wrapped.glyphs[10].baseline, wrapped.glyphs[0].baseline);

    // Latin words wrap at spaces, and the space does not start the next line.
    box.rect.width = 120;
    auto words = Layout("campfire island sea", box);
    EXPECT_GE(words.lineCount, 2);
    for (const auto& g : words.glyphs) EXPECT_NE(g.codepoint, ' ');

    // Explicit breaks, centred: each line's middle is the box's middle.
    box.rect = {0, 0, 300, 200};
    box.anchor = frontend::TextAnchor::MiddleCenter;
    auto centred = Layout("たき火\nの前", box);
    EXPECT_EQ(centred.lineCount, 2);
    float first = centred.glyphs[0].x, second = centred.glyphs[3].x;
    EXPECT_NEAR(first, 150 - 30, 1);   // three glyphs of 20 px
    EXPECT_NEAR(second, 150 - 20, 1);  // two
    // Upper-right and lower-left put the text at those corners.
    box.anchor = frontend::TextAnchor::UpperRight;
    auto right = Layout("火", box);
    EXPECT_NEAR(right.glyphs[0].x, 280, 1);
    EXPECT_GT(right.glyphs[0].baseline, 170);
    box.anchor = frontend::TextAnchor::LowerLeft;
    auto low = Layout("火", box);
    EXPECT_LT(low.glyphs[0].baseline, 30);
    EXPECT_GT(low.glyphs[0].baseline, 0);
}

TEST_F(Text, GlyphsSitOnWholePixelsAtTheirDrawnSize) {
    frontend::TextBox box;
    box.rect = {0.4f, 0.3f, 500, 100};
    box.unitScale = 0.375f;  // a 1080-wide canvas drawn 405 pixels wide
    auto r = Layout("<size=64>大</size>小", box, 48);
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_EQ(r.glyphs[0].pixelSize, 24);
    EXPECT_EQ(r.glyphs[1].pixelSize, 18);
    EXPECT_EQ(r.glyphs[0].x, std::round(r.glyphs[0].x));
    EXPECT_EQ(r.glyphs[0].baseline, std::round(r.glyphs[0].baseline));
    EXPECT_EQ(r.glyphs[0].baseline, r.glyphs[1].baseline);
    // A typed size tag is held to the atlas's limit.
    auto huge = Layout("<size=400>大</size>", {}, 48);
    EXPECT_EQ(huge.glyphs[0].pixelSize, frontend::kMaxGlyphPixels);
}

TEST_F(Text, AtlasFillsOnDemandAndReportsFullInsteadOfOverwriting) {
    frontend::GlyphAtlas atlas(*fonts_, 256);
    const frontend::AtlasGlyph* a = atlas.Get({frontend::FontStyle::Regular, 0x706B, 24});  // 火
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->box.width, 10);
    EXPECT_GT(a->box.height, 10);
    // The same key again is the same entry; the bitmap has ink.
    EXPECT_EQ(atlas.Get({frontend::FontStyle::Regular, 0x706B, 24}), a);
    int ink = 0;
    for (int y = 0; y < a->box.height; ++y)
        for (int x = 0; x < a->box.width; ++x) ink += atlas.pixels()[static_cast<std::size_t>(a->box.y + y) * 256 + a->box.x + x] > 128;
    EXPECT_GT(ink, 20);
    EXPECT_FALSE(atlas.TakeDirtyRows().empty());
    EXPECT_TRUE(atlas.TakeDirtyRows().empty());

    // Typed kanji at the largest size run the small atlas full: null, not a glyph drawn over another.
    int placed = 0;
    for (std::uint32_t cp = 0x4E00; cp < 0x4E40; ++cp) {
        if (!atlas.Get({frontend::FontStyle::Regular, cp, 1000})) break;
        ++placed;
    }
    EXPECT_TRUE(atlas.full());
    EXPECT_LT(placed, 0x40);
    int before = atlas.generation();
    atlas.Clear();
    EXPECT_EQ(atlas.generation(), before + 1);
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_NE(atlas.Get({frontend::FontStyle::Regular, 0x706B, 24}), nullptr);
}
