/*
 * Rasterises glyphs on first request and packs them into one coverage picture, remembering each by
 * its key. Get looks up, rasterises, finds room through Place, copies the rows and widens the
 * dirty range that TakeDirtyRows hands out. Once Place fails, new glyphs are refused until Clear,
 * while stored ones are still found.
 */
#include "frontend/GlyphAtlas.hpp"

#include <algorithm>
#include <cstring>

namespace frontend {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours into a glyph
}

GlyphAtlas::GlyphAtlas(const FontSet& fonts, int size)
    : fonts_(&fonts), size_(size), pixels_(static_cast<std::size_t>(size) * size, 0) {}

int GlyphAtlas::ClampPixelSize(int pixels) { return std::clamp(pixels, 1, kMaxGlyphPixels); }

void GlyphAtlas::Clear() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
    // Nothing is marked dirty although every pixel was reset; the new generation tells a reader to
    // refresh its whole copy.
    dirty_ = {};
    ++generation_;
}

// Fills shelves left to right. Glyphs of 10x12 and 8x20 put the pen at x = 20 and make the shelf
// 21 high, so the next one starts 21 rows down.
bool GlyphAtlas::Place(int w, int h, PixelBox& out) {
    int pw = w + kPadding, ph = h + kPadding;
    if (pw > size_ || ph > size_) return false;
    if (shelfX_ + pw > size_) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + ph > size_) return false;
    out = {shelfX_, shelfY_, w, h};
    shelfX_ += pw;
    shelfHeight_ = std::max(shelfHeight_, ph);
    return true;
}

const AtlasGlyph* GlyphAtlas::Get(GlyphKey key) {
    // Clamped before the lookup, so sizes 160 and 200 share one entry.
    key.pixelSize = ClampPixelSize(key.pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;
    GlyphBitmap bmp = fonts_->Face(key.face).Rasterise(key.codepoint, static_cast<float>(key.pixelSize));
    AtlasGlyph glyph;
    glyph.offsetX = bmp.offsetX;
    glyph.offsetY = bmp.offsetY;
    // A blank glyph takes no room but is still stored, so it is not rasterised again.
    if (bmp.width > 0 && bmp.height > 0) {
        if (!Place(bmp.width, bmp.height, glyph.box)) {
            full_ = true;
            return nullptr;
        }
        for (int row = 0; row < bmp.height; ++row)
            std::memcpy(&pixels_[static_cast<std::size_t>(glyph.box.y + row) * size_ + glyph.box.x],
                        &bmp.coverage[static_cast<std::size_t>(row) * bmp.width], static_cast<std::size_t>(bmp.width));
        // An empty range starts at row 0, so without this a glyph on rows 40 to 51 would mark 0 to
        // 51.
        if (dirty_.empty()) dirty_ = {glyph.box.y, glyph.box.y + bmp.height - 1};
        dirty_.first = std::min(dirty_.first, glyph.box.y);
        dirty_.last = std::max(dirty_.last, glyph.box.y + bmp.height - 1);
    }
    // Map entries do not move when others are added, so the pointer holds until Clear.
    return &glyphs_.emplace(key, glyph).first->second;
}

GlyphAtlas::RowRange GlyphAtlas::TakeDirtyRows() {
    RowRange out = dirty_;
    dirty_ = {};
    return out;
}

}  // namespace frontend
