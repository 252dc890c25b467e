// JSON text to and from engine::Value. Parsing never throws: a bad text yields the line, column and a
// readable reason. Numbers are written and read independently of the user's locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/reflect/Value.hpp"

namespace engine {

struct JsonError {
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // 1-based, in bytes
    std::string message;
    std::string ToString() const;  // "line 3, column 7: unexpected '}'"
};

// Deeper than any of our files (a scene's entities nest about 20 levels), shallow enough for every
// recursive walk of a document.
inline constexpr std::size_t kMaxJsonDepth = 128;

// Returns false and fills `error` when `text` is not one complete JSON value, or nests arrays and objects
// more than kMaxJsonDepth levels deep (refused before anything is built, at the bracket that goes too deep).
bool ParseJson(std::string_view text, Value& out, JsonError& error);

// Compact by default; `indent` > 0 pretty-prints. Non-finite reals are written as null.
std::string ToJson(const Value& value, int indent = 0);

// The JSON pointer escape of one path segment ("a/b" -> "a~1b").
std::string JsonPointerEscape(std::string_view segment);

}  // namespace engine
