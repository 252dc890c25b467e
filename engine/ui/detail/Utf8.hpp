// Small UTF-8 helpers for the UI's text handling. Lengths are counted in UTF-16 code units, the unit the
// game uses for every text length (typing times, character limits).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::detail {

// The length of a UTF-8 sequence starting with `lead` (1 for a stray continuation byte).
inline std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// UTF-16 code units of a UTF-8 text: characters beyond the basic plane count two.
inline std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

// The longest prefix of `utf8` that fits in `limit` UTF-16 units, never splitting a character.
inline std::string_view Utf16Prefix(std::string_view utf8, std::size_t limit) {
    std::size_t units = 0, i = 0;
    while (i < utf8.size()) {
        std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        std::size_t u = n == 4 ? 2 : 1;
        if (units + u > limit || i + n > utf8.size()) break;
        units += u;
        i += n;
    }
    return utf8.substr(0, i);
}

// The start of the character before byte `at` (0 at the text's start).
inline std::size_t PreviousCharacterStart(std::string_view utf8, std::size_t at) {
    if (at == 0) return 0;
    std::size_t i = at - 1;
    while (i > 0 && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) --i;
    return i;
}

// The start of the character after the one at byte `at` (the text's size at its end).
inline std::size_t NextCharacterStart(std::string_view utf8, std::size_t at) {
    if (at >= utf8.size()) return utf8.size();
    return std::min(at + Utf8SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size());
}

}  // namespace engine::detail
