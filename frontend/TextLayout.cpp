// Line breaking and placement of rich text for the drawn labels.
#include "frontend/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/GlyphAtlas.hpp"
#include "frontend/Utf8.hpp"

namespace frontend {

namespace {

// The style points into the caller's runs, which must stay in place until the glyphs are made.
struct Item {
    std::uint32_t codepoint;
    const RunStyle* style;
    int pixelSize;
    float advance;
};

struct Line {
    std::vector<Item> items;
    float width = 0;
    int basePixels = 0;  // for an empty line's height
    bool wrapped = false;  // began at a wrap, not at a line break
};

FontStyle FaceOf(const RunStyle& s) { return s.bold ? FontStyle::Bold : FontStyle::Regular; }

int PixelSizeOf(const RunStyle& s, float unitScale) {
    return GlyphAtlas::ClampPixelSize(static_cast<int>(std::lround(s.size * unitScale)));
}

// Called only at a wrap: spaces before a line break or at the end of the text still count in the
// width, and so shift centred and right-aligned lines.
void TrimTrailingSpaces(Line& line) {
    while (!line.items.empty() && line.items.back().codepoint == ' ') {
        line.width -= line.items.back().advance;
        line.items.pop_back();
    }
}

std::uint32_t CodepointAt(const std::vector<Item>& items, std::uint32_t incoming, std::size_t i) {
    return i < items.size() ? items[i].codepoint : incoming;
}

// Moves a break at `cut` (the index where the next line begins, `incoming` following the items) earlier
// until no line would start with closing punctuation, a small kana or the long-vowel mark, nor end with
// an opening bracket: the character before the break goes down with it. A line too short to give any
// up keeps the break where it was. Breaks next to a space stay where they are.
std::size_t KeepLineRules(const std::vector<Item>& items, std::uint32_t incoming, std::size_t cut) {
    for (std::size_t at = cut; at > 0; --at) {
        std::uint32_t before = CodepointAt(items, incoming, at - 1), after = CodepointAt(items, incoming, at);
        if (before == ' ' || after == ' ') return at;
        if (!MayNotStartLine(after) && !MayNotEndLine(before)) return at;
    }
    return cut;
}

std::vector<Line> BreakLines(const std::vector<StyledRun>& runs, const TextBox& box, const FontSet& fonts) {
    std::vector<Line> lines(1);
    int basePixels = PixelSizeOf(runs.empty() ? RunStyle{} : runs.front().style, box.unitScale);
    lines.back().basePixels = basePixels;
    float limit = box.wrap && box.rect.width > 0 ? box.rect.width : -1;
    for (const StyledRun& run : runs) {
        int px = PixelSizeOf(run.style, box.unitScale);
        const FontFace& face = fonts.Face(FaceOf(run.style));
        for (std::uint32_t cp : DecodeUtf8(run.text)) {
            if (cp == '\r') continue;
            if (cp == '\n') {
                lines.push_back({});
                lines.back().basePixels = px;
                continue;
            }
            if (cp == '\t') cp = ' ';
            Item item{cp, &run.style, px, face.Advance(cp, static_cast<float>(px))};
            Line& line = lines.back();
            if (limit > 0 && !line.items.empty() && line.width + item.advance > limit && cp != ' ') {
                // Break at the last space of a Latin word, else right here.
                std::size_t cut = line.items.size();
                if (!BreaksAnywhere(cp)) {
                    for (std::size_t k = line.items.size(); k-- > 0;) {
                        if (line.items[k].codepoint == ' ') {
                            cut = k + 1;
                            break;
                        }
                        if (BreaksAnywhere(line.items[k].codepoint)) {
                            cut = k + 1;
                            break;
                        }
                    }
                }
                cut = KeepLineRules(line.items, cp, cut);
                Line next;
                next.basePixels = px;
                next.wrapped = true;
                next.items.assign(line.items.begin() + static_cast<std::ptrdiff_t>(cut), line.items.end());
                line.items.resize(cut);
                line.width = 0;
                for (const Item& it : line.items) line.width += it.advance;
                TrimTrailingSpaces(line);
                for (const Item& it : next.items) next.width += it.advance;
                lines.push_back(std::move(next));
            }
            Line& target = lines.back();
            if (target.items.empty() && cp == ' ' && target.wrapped) continue;  // no space at a wrapped start
            target.items.push_back(item);
            target.width += item.advance;
        }
    }
    return lines;
}

}  // namespace

bool MayNotStartLine(std::uint32_t cp) {
    static constexpr char32_t kNoStart[] =
        U"。、，．・：；！？」』）〕】ー"
        U"ぁぃぅぇぉっゃゅょゎ"
        U"ァィゥェォッャュョヮヵヶ";
    for (char32_t c : kNoStart)
        if (c != 0 && c == cp) return true;
    return false;
}

bool MayNotEndLine(std::uint32_t cp) {
    static constexpr char32_t kNoEnd[] = U"「『（〔【";
    for (char32_t c : kNoEnd)
        if (c != 0 && c == cp) return true;
    return false;
}

bool BreaksAnywhere(std::uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) ||   // CJK radicals, kana, punctuation, ideographs
           (cp >= 0xF900 && cp <= 0xFAFF) ||   // compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||   // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);   // rare ideographs
}

TextLayoutResult LayoutText(const std::vector<StyledRun>& runs, const TextBox& box, const FontSet& fonts) {
    TextLayoutResult out;
    if (!fonts.loaded()) return out;
    std::vector<Line> lines = BreakLines(runs, box, fonts);

    // Line heights from the largest glyph size on each line.
    std::vector<float> ascents, heights;
    for (const Line& line : lines) {
        // The base size is also a minimum: if a line break in a size 36 run is followed by size 20
        // text, the new line keeps the height of size 36.
        int px = line.basePixels;
        for (const Item& it : line.items) px = std::max(px, it.pixelSize);
        LineMetrics m = fonts.Face(FontStyle::Regular).Metrics(static_cast<float>(px));
        ascents.push_back(m.ascent);
        heights.push_back(m.lineHeight * box.lineSpacing);
        out.height += heights.back();
        out.width = std::max(out.width, line.width);
    }
    out.lineCount = static_cast<int>(lines.size());

    int anchor = static_cast<int>(box.anchor);
    // MiddleRight is 5, which gives column 2 and row 1; reordering TextAnchor would break this.
    int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const engine::Rect& r = box.rect;
    // y grows upwards. For a box at y 100 with height 60 and text of height 20, the top is 160,
    // 140 or 120.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + out.height) / 2 : r.y + out.height;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Only the baseline is rounded; top keeps its fraction, so rounding errors do not add up
        // from line to line.
        float baseline = std::round(top - ascents[i]);
        top -= heights[i];
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) / 2 : r.x + r.width - line.width;
        x = std::round(x);
        for (const Item& it : line.items) {
            PlacedGlyph g;
            g.codepoint = it.codepoint;
            g.face = FaceOf(*it.style);
            g.fakeBold = it.style->bold && !fonts.hasBold();
            g.italic = it.style->italic;
            g.pixelSize = it.pixelSize;
            g.x = x;
            g.baseline = baseline;
            g.color = it.style->color;
            // Spaces leave no glyph but still move the pen.
            if (it.codepoint != ' ') out.glyphs.push_back(g);
            x += it.advance;
        }
    }
    return out;
}

}  // namespace frontend
