#include "frontend/Font.hpp"

#include <cmath>
#include <fstream>
#include <algorithm>

#include <stb_truetype.h>

namespace frontend {

struct FontFace::Info {
    stbtt_fontinfo font;
};

FontFace::FontFace() : info_(std::make_unique<Info>()) {}
FontFace::~FontFace() = default;

bool FontFace::Load(const std::string& path, const std::string& family, std::string& whyNot) {
    loaded_ = false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        whyNot = "cannot open the font " + path;
        return false;
    }
    auto size = static_cast<std::streamoff>(in.tellg());
    data_.resize(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(data_.size()))) {
        whyNot = "cannot read the font " + path;
        return false;
    }
    if (data_.size() < 12) {
        whyNot = "the font " + path + " is empty or cut short";
        return false;
    }
    int count = stbtt_GetNumberOfFonts(data_.data());
    if (count <= 0) {
        whyNot = path + " is not a TrueType or OpenType font";
        return false;
    }
    int offset = -1;
    if (!family.empty()) offset = stbtt_FindMatchingFont(data_.data(), family.c_str(), STBTT_MACSTYLE_DONTCARE);
    if (offset < 0) offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        whyNot = "the font " + path + " cannot be read";
        return false;
    }
    path_ = path;
    loaded_ = true;
    return true;
}

bool FontFace::HasGlyph(std::uint32_t codepoint) const {
    return loaded_ && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

float FontFace::Advance(std::uint32_t codepoint, float pixelSize) const {
    if (!loaded_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
    return advance * stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
}

LineMetrics FontFace::Metrics(float pixelSize) const {
    if (!loaded_) return {};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    return {ascent * scale, -descent * scale, (ascent - descent + gap) * scale};
}

GlyphBitmap FontFace::Rasterise(std::uint32_t codepoint, float pixelSize) const {
    GlyphBitmap out;
    if (!loaded_) return out;
    float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return out;  // a space: nothing to draw
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.offsetX = x0;
    out.offsetY = y0;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    stbtt_MakeCodepointBitmap(&info_->font, out.coverage.data(), out.width, out.height, out.width, scale, scale,
                              static_cast<int>(codepoint));
    return out;
}

bool FontSet::Load(const std::string& regularPath, const std::string& boldPath, const std::string& family,
                   std::string& whyNot) {
    if (!regular_.Load(regularPath, family, whyNot)) return false;
    std::string ignored;
    if (!boldPath.empty()) bold_.Load(boldPath, family, ignored);  // optional: regular glyphs widened instead
    return true;
}

}  // namespace frontend
