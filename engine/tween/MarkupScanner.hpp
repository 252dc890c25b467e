// The rich-text tags of labels and of typed-out text, read by one scanner so that what a label applies as
// markup is exactly what a typing tween keeps from typing out.
//
// Tags: <b>…</b>, <i>…</i>, <color=#rrggbb[aa]>…</color> (the colour may be quoted) and <size=N>…</size>
// with N from 1 to 10000, nested freely. A tag that is malformed or not one of these (<color=red>,
// <size=0>, <u>), a '<' without its '>', and a closing tag whose kind is not open are ordinary text.
// A closing tag closes the innermost open tag of its kind; tags left open run to the end of the text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/scene/Math.hpp"

namespace engine {

enum class MarkupKind { Bold, Italic, Colour, Size };

struct MarkupTag {
    MarkupKind kind = MarkupKind::Bold;
    bool closing = false;
    Color color;           // Colour
    int size = 0;          // Size
    std::size_t length = 0;  // bytes of the tag, '<' to '>'
};

// Reads a text from its start; call TagAt at each place a character would otherwise be taken, in order.
class MarkupScanner {
public:
    // The tag applied at byte `i` of `text`, if there is one; it is then counted among the open tags (or
    // closes one). `text` is the same for every call.
    bool TagAt(std::string_view text, std::size_t i, MarkupTag& out);
    // The tags open at this point, outermost first.
    const std::vector<MarkupTag>& open() const { return open_; }

private:
    std::vector<MarkupTag> open_;
};

}  // namespace engine
