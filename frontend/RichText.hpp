// Rich-text markup of labels: <b>, <i>, <color=#rrggbb[aa]> (or #rgb, #rgba, or a colour name such as
// red), <size=N> with N in the label's own font units, each closed by its </tag>. Tags nest; a closing tag
// ends the innermost open tag of its kind. Anything that is not a well-formed tag (an unknown name, a bad
// value, a closing tag with nothing open) is ordinary text and shows as typed. Sizes are clamped to
// kMaxTagSize so that a typed tag cannot ask for glyphs larger than the atlas can hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.hpp"

namespace frontend {

struct RunStyle {
    bool bold = false;
    bool italic = false;
    engine::Color color = engine::Color::White();
    float size = 36;  // font units
    bool operator==(const RunStyle&) const = default;
};

struct StyledRun {
    std::string text;
    RunStyle style;
};

inline constexpr float kMaxTagSize = 400.0f;

// Splits `text` into runs of one style, starting from `base`. With `richText` false the whole text is
// one run, tags included.
std::vector<StyledRun> ParseRichText(std::string_view text, const RunStyle& base, bool richText = true);
// The text without its markup (what a reader sees).
std::string StripRichText(std::string_view text);
// "#rrggbb", "#rrggbbaa", "#rgb", "#rgba" or a colour name; false for anything else.
bool ParseTagColor(std::string_view text, engine::Color& out);

}  // namespace frontend
