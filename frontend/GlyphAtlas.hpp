// The glyph atlas: one single-channel picture that glyphs are rasterised into on demand, keyed by face,
// code point and pixel size, so that any text a player types draws without a fixed character set.
// Packing is by shelves. When a glyph no longer fits, Get returns null and the atlas reports itself full;
// the text drawer then clears it (every entry goes, the generation counter moves on) and lays the frame's
// text out again, so only glyphs in use take room. Sizes above kMaxGlyphPixels are clamped, which bounds
// what one glyph can take.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frontend/Font.hpp"
#include "frontend/PixelBox.hpp"

namespace frontend {

inline constexpr int kMaxGlyphPixels = 160;

struct GlyphKey {
    FontStyle face = FontStyle::Regular;
    std::uint32_t codepoint = 0;
    int pixelSize = 0;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        return (static_cast<std::size_t>(k.codepoint) * 1315423911u) ^ (static_cast<std::size_t>(k.pixelSize) << 21) ^
               static_cast<std::size_t>(k.face);
    }
};

struct AtlasGlyph {
    PixelBox box;                  // place in the atlas (x, y from the top left), empty for blank glyphs
    int offsetX = 0, offsetY = 0;  // from the pen position to the bitmap's top left, y down
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(const FontSet& fonts, int size = 2048);

    static int ClampPixelSize(int pixels);

    // The glyph, rasterised now if it is new; null when the atlas has no room left for it.
    const AtlasGlyph* Get(GlyphKey key);
    void Clear();
    bool full() const { return full_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

    int size() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Rows touched since the last TakeDirtyRows (for partial uploads); empty when nothing changed.
    struct RowRange {
        int first = 0, last = -1;
        bool empty() const { return last < first; }
    };
    RowRange TakeDirtyRows();
    // Moves on at every Clear, so a renderer knows its copy is stale as a whole.
    int generation() const { return generation_; }

private:
    bool Place(int w, int h, PixelBox& out);

    const FontSet* fonts_;
    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    RowRange dirty_;
    int generation_ = 0;
};

}  // namespace frontend
