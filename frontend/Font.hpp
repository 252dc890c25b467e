// Fonts through stb_truetype: one face (a file, or one font of a collection such as Noto Sans CJK's .ttc)
// and the set the game draws with, a regular face and, where the system has it, a bold one. Glyphs are
// rasterised at the exact pixel size they are drawn at, which is what keeps Japanese crisp on a
// phone-sized window; sizes are pixels per em.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace frontend {

struct GlyphBitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  // from the pen position to the bitmap's top left, y down
    std::vector<std::uint8_t> coverage;
};

struct LineMetrics {
    float ascent = 0;   // above the baseline, pixels
    float descent = 0;  // below the baseline, pixels (positive)
    float lineHeight = 0;
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Loads a font file; in a collection the font whose family is `family` (the first one when none
    // matches or the name is empty). False with a reason naming the file.
    bool Load(const std::string& path, const std::string& family, std::string& whyNot);
    bool loaded() const { return loaded_; }
    const std::string& path() const { return path_; }

    bool HasGlyph(std::uint32_t codepoint) const;
    float Advance(std::uint32_t codepoint, float pixelSize) const;
    LineMetrics Metrics(float pixelSize) const;
    GlyphBitmap Rasterise(std::uint32_t codepoint, float pixelSize) const;

private:
    struct Info;
    struct Data;  // the file's bytes: mapped where the system can, read otherwise
    std::unique_ptr<Data> data_;
    std::unique_ptr<Info> info_;
    std::string path_;
    bool loaded_ = false;
};

enum class FontStyle { Regular, Bold };

// The faces text draws with. Bold text without a bold face is drawn by the renderer as a regular glyph
// widened by a pixel.
class FontSet {
public:
    bool Load(const std::string& regularPath, const std::string& boldPath, const std::string& family, std::string& whyNot);
    bool loaded() const { return regular_.loaded(); }
    bool hasBold() const { return bold_.loaded(); }
    const FontFace& Face(FontStyle style) const { return style == FontStyle::Bold && bold_.loaded() ? bold_ : regular_; }

private:
    FontFace regular_;
    FontFace bold_;
};

}  // namespace frontend
