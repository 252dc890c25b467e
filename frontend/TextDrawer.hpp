// Text for the renderer: lays out each label of a frame, keeps the glyphs it needs in the atlas and the
// atlas's GL texture up to date. All of a frame's labels are laid out before any is drawn, so that an atlas
// that runs full can be cleared once and refilled with just this frame's glyphs. Without a font (none on
// the machine) labels draw as nothing, and the log says so once.
#pragma once

#include <memory>
#include <vector>

#include <GLES2/gl2.h>

#include "frontend/DrawList.hpp"
#include "frontend/GlyphAtlas.hpp"

namespace frontend {

class TextDrawer {
public:
    explicit TextDrawer(const FontSet* fonts);
    ~TextDrawer();
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    // Lays out every text of the list, in layer order then text order.
    const std::vector<TextLayoutResult>& Prepare(const DrawList& list);
    // The atlas texture with every glyph Prepare asked for.
    GLuint Texture();
    // The glyph's atlas entry; null for blank glyphs or when even an empty atlas could not hold it.
    const AtlasGlyph* Glyph(const PlacedGlyph& g);
    int atlasSize() const { return atlas_ ? atlas_->size() : 1; }
    // Deletes the atlas texture; the next Texture() makes it again from the atlas's pixels in memory.
    void ReleaseTexture();

private:
    bool RequestAll();

    const FontSet* fonts_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::vector<TextLayoutResult> layouts_;
    GLuint texture_ = 0;
    int uploadedGeneration_ = -1;
};

}  // namespace frontend
