// Typed-out text: a tween of a string from the text it holds at its first step to an end text.
//
// What it shows: lengths are counted in UTF-16 code units of the visible text (a character above U+FFFF
// counts 2; with rich text, markup counts nothing). At eased share s it shows n = floor(s * L) units of
// the end text, L being the end text's visible length: the end text up to just before its first visible
// character that does not fit in n units (so a character above U+FFFF appears once both its units fit),
// followed by the start text from its own character at that place on. From "" this types the end text
// out; from a text to the same text it shows no change; the last step shows the end text exactly.
//
// Rich text: what a label applies as markup (engine/tween/MarkupScanner.hpp: <b> <i> <color=#rrggbb[aa]>
// <size=N> and their closing tags, a closing tag only while its kind is open) is never typed out: a tag
// is shown whole as soon as the text before it is shown, never in part. Anything else, a malformed or
// unknown tag included, is ordinary text and typed like any other. With richText = false every character
// is typed, tags included.
// Scrambling (random characters in the untyped part) is not offered.
//
// Durations that callers derive from a text's length use Utf16Length (markup included).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/Tween.hpp"

namespace engine {

class Entity;

struct TextTweenSettings {
    bool richText = true;
};

Tween TweenText(Entity& owner, const void* target, std::function<std::string()> get,
                std::function<void(const std::string&)> set, std::string end, float duration,
                TextTweenSettings settings = {});

// UTF-16 code units of a UTF-8 text, markup included (a byte that is not valid UTF-8 counts 1).
std::size_t Utf16Length(std::string_view text);

namespace detail {
// What a text tween shows after `units` visible UTF-16 units (see above).
std::string TypedText(std::string_view from, std::string_view to, std::size_t units, bool richText);
std::size_t VisibleUtf16Length(std::string_view text, bool richText);
}  // namespace detail

}  // namespace engine
