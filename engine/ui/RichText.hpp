// Rich-text markup of text labels: <b>…</b>, <i>…</i>, <color=#rrggbb[aa]>…</color> and <size=N>…</size>,
// nested freely. A tag that is malformed or not one of these, or a closing tag without its opening one,
// is ordinary text and shows as typed. The rules are the markup scanner's (engine/tween/MarkupScanner.hpp),
// which typed-out text follows too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.hpp"

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color;
    int size = 0;
    bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs of one style each, starting from the label's colour and size.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize);
// The text as shown, without the markup.
std::string StripRichText(std::string_view text);

}  // namespace engine
