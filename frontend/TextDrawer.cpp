/*
 * Takes a frame's labels from text to glyphs in one GL texture. Prepare comes first: it lays out
 * the labels and requests their glyphs, and it may clear the atlas, so Texture and the Glyph
 * lookups belong after it. The atlas's generation and its dirty rows tell Texture how much to
 * upload.
 */
#include "frontend/TextDrawer.hpp"

#include "engine/app/Log.hpp"
#include "frontend/TextureCache.hpp"

namespace frontend {

TextDrawer::TextDrawer(const FontSet* fonts) : fonts_(fonts && fonts->loaded() ? fonts : nullptr) {
    if (fonts_) atlas_ = std::make_unique<GlyphAtlas>(*fonts_);
}

TextDrawer::~TextDrawer() { ReleaseTexture(); }

void TextDrawer::ReleaseTexture() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
    uploadedGeneration_ = -1;
}

bool TextDrawer::RequestAll() {
    // A null glyph alone does not fail the pass; only null together with a full atlas does.
    for (const TextLayoutResult& layout : layouts_)
        for (const PlacedGlyph& g : layout.glyphs)
            if (!atlas_->Get({g.face, g.codepoint, g.pixelSize}) && atlas_->full()) return false;
    return true;
}

const std::vector<TextLayoutResult>& TextDrawer::Prepare(const DrawList& list) {
    layouts_.clear();
    if (!fonts_) return layouts_;
    for (const DrawLayer& layer : list.layers)
        for (const DrawText& text : layer.texts)
            layouts_.push_back(LayoutText(ParseRichText(text.text, text.style, text.richText), text.box, *fonts_));
    if (!RequestAll()) {
        atlas_->Clear();
        if (!RequestAll()) engine::Log("text: one frame's glyphs do not fit the glyph atlas; some are left out");
    }
    return layouts_;
}

const AtlasGlyph* TextDrawer::Glyph(const PlacedGlyph& g) {
    if (!atlas_) return nullptr;
    const AtlasGlyph* glyph = atlas_->Get({g.face, g.codepoint, g.pixelSize});
    return glyph && !glyph->box.empty() ? glyph : nullptr;
}

GLuint TextDrawer::Texture() {
    if (!atlas_) return 0;
    int size = atlas_->size();
    if (!texture_ || uploadedGeneration_ != atlas_->generation()) {
        if (!texture_) texture_ = MakeTexture(size, size, GL_ALPHA, atlas_->pixels().data());
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_ALPHA, GL_UNSIGNED_BYTE, atlas_->pixels().data());
        // The upload above covered every row, so the pending range is taken and dropped; left in
        // place, the next call would send it again.
        atlas_->TakeDirtyRows();
        uploadedGeneration_ = atlas_->generation();
        return texture_;
    }
    GlyphAtlas::RowRange rows = atlas_->TakeDirtyRows();
    if (!rows.empty()) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The range includes both ends: first 10 and last 14 send 5 rows, starting 10 * size bytes
        // in, at one byte per texel.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, size, rows.last - rows.first + 1, GL_ALPHA, GL_UNSIGNED_BYTE,
                        atlas_->pixels().data() + static_cast<std::size_t>(rows.first) * size);
    }
    return texture_;
}

}  // namespace frontend
