/*
 * Reads font files into memory and answers glyph, metric and bitmap queries through stb_truetype.
 * The stb record points into the file's bytes instead of copying them, so a face keeps those bytes
 * for as long as it is used. Load must succeed before queries give real results; until then they
 * return false, zero or empty values. The set loads a required regular face and an optional bold
 * one.
 */
#include "frontend/Font.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <algorithm>

#include <stb_truetype.h>

namespace frontend {

struct FontFace::Info {
    stbtt_fontinfo font;
};

// A CJK collection is some 19 MB of which a frame touches a few glyphs' worth: mapping it lets the
// system read only those pages, which keeps the start quick.
struct FontFace::Data {
    // Points into either the mapping or `copy`; just one of them backs it.
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    void* mapped = nullptr;
    std::vector<unsigned char> copy;

    ~Data() {
        // Only a successful mapping sets `mapped`, so bytes held in `copy` are never passed to
        // munmap.
        if (mapped) munmap(mapped, size);
    }
    bool Open(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // mmap refuses a length of 0, so an empty file goes on to the stream below.
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            size = static_cast<std::size_t>(st.st_size);
            void* m = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                mapped = m;
                bytes = static_cast<const unsigned char*>(m);
            }
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
        if (bytes) return true;
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return false;
        auto length = static_cast<std::streamoff>(in.tellg());
        // tellg gives -1 on failure; clamping stops that from turning into a huge size.
        copy.resize(static_cast<std::size_t>(std::max<std::streamoff>(length, 0)));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(copy.data()), static_cast<std::streamsize>(copy.size()))) return false;
        bytes = copy.data();
        size = copy.size();
        // An empty file also counts as opened, with size 0; the caller's length check turns it
        // down.
        return true;
    }
};

FontFace::FontFace() : info_(std::make_unique<Info>()) {}
// Defined here because unique_ptr needs the complete Info and Data types to delete them.
FontFace::~FontFace() = default;

bool FontFace::Load(const std::string& path, const std::string& family, std::string& whyNot) {
    // Cleared first: replacing the bytes leaves `info_` pointing at the old, freed ones until
    // stbtt_InitFont succeeds, and this flag keeps the queries away from it meanwhile. A failed
    // load thus also drops the font that was loaded before.
    loaded_ = false;
    data_ = std::make_unique<Data>();
    if (!data_->Open(path)) {
        whyNot = "cannot read the font " + path;
        return false;
    }
    // Checked before any stb call, since those take a pointer without a length.
    if (data_->size < 12) {
        whyNot = "the font " + path + " is empty or cut short";
        return false;
    }
    int count = stbtt_GetNumberOfFonts(data_->bytes);
    if (count <= 0) {
        whyNot = path + " is not a TrueType or OpenType font";
        return false;
    }
    int offset = -1;
    if (!family.empty()) offset = stbtt_FindMatchingFont(data_->bytes, family.c_str(), STBTT_MACSTYLE_DONTCARE);
    // Reached with -1 both when no family was asked for and when none matched.
    if (offset < 0) offset = stbtt_GetFontOffsetForIndex(data_->bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_->bytes, offset)) {
        whyNot = "the font " + path + " cannot be read";
        return false;
    }
    path_ = path;
    loaded_ = true;
    return true;
}

bool FontFace::HasGlyph(std::uint32_t codepoint) const {
    // Index 0 is the font's glyph for missing characters.
    return loaded_ && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

float FontFace::Advance(std::uint32_t codepoint, float pixelSize) const {
    if (!loaded_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
    // Font units to pixels, unrounded and without kerning: an advance of 500 in a 1000-unit em at
    // 20 pixels gives 10.
    return advance * stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
}

LineMetrics FontFace::Metrics(float pixelSize) const {
    if (!loaded_) return {};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    // stb gives the descent as negative below the baseline, hence the sign change. Ascent 880,
    // descent -120 and gap 0 in a 1000-unit em at 20 pixels give 17.6, 2.4 and a line height of
    // 20.
    return {ascent * scale, -descent * scale, (ascent - descent + gap) * scale};
}

GlyphBitmap FontFace::Rasterise(std::uint32_t codepoint, float pixelSize) const {
    GlyphBitmap out;
    if (!loaded_) return out;
    float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen with y down, so y0 is negative for a glyph rising above the
    // baseline. The bitmap call below must use the same scale, or the glyph would not fit this
    // box.
    stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return out;  // a space: nothing to draw
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.offsetX = x0;
    out.offsetY = y0;
    // Rows are packed without padding, one byte per pixel, so the stride passed below equals the
    // width.
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    stbtt_MakeCodepointBitmap(&info_->font, out.coverage.data(), out.width, out.height, out.width, scale, scale,
                              static_cast<int>(codepoint));
    return out;
}

bool FontSet::Load(const std::string& regularPath, const std::string& boldPath, const std::string& family,
                   std::string& whyNot) {
    if (!regular_.Load(regularPath, family, whyNot)) return false;
    std::string ignored;
    // A failure leaves the bold face unloaded, and Face then hands out the regular one; its reason
    // is dropped so that `whyNot` speaks only of the regular face.
    if (!boldPath.empty()) bold_.Load(boldPath, family, ignored);  // optional: regular glyphs widened instead
    return true;
}

}  // namespace frontend
