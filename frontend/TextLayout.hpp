// Lays rich text out in a box of screen pixels: explicit line breaks ('\n'), wrapping at the box's width
// (between any two Japanese characters, at spaces in Latin text, keeping the Japanese line rules: no
// closing punctuation, small kana or "ー" at a line's start, no opening bracket at its end), then one of
// nine alignments. Pen
// positions of line starts and baselines are whole pixels and every glyph is rasterised at its own pixel
// size, so the atlas's bitmaps land one texel per pixel and small Japanese stays crisp.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Math.hpp"
#include "frontend/Font.hpp"
#include "frontend/RichText.hpp"

namespace frontend {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextBox {
    engine::Rect rect;        // screen pixels, (x, y) at the bottom left
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wrap = true;
    float unitScale = 1;      // screen pixels per font unit (the canvas's scale)
    float lineSpacing = 1;
};

struct PlacedGlyph {
    std::uint32_t codepoint = 0;
    FontStyle face = FontStyle::Regular;
    bool fakeBold = false;    // bold asked for but no bold face: the drawer widens the regular glyph
    bool italic = false;
    int pixelSize = 0;
    float x = 0;              // pen position, screen pixels
    float baseline = 0;
    engine::Color color;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    float width = 0;          // of the widest line
    float height = 0;
};

TextLayoutResult LayoutText(const std::vector<StyledRun>& runs, const TextBox& box, const FontSet& fonts);

// Japanese line rules: characters that may not begin a wrapped line ("。", "」", "っ", "ー" ...) and those
// that may not end one ("「", "（" ...).
bool MayNotStartLine(std::uint32_t codepoint);
bool MayNotEndLine(std::uint32_t codepoint);

// Whether a break may come before this character without a space (Japanese and Chinese scripts).
bool BreaksAnywhere(std::uint32_t codepoint);

}  // namespace frontend
