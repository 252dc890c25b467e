/*
 * Grows and cuts back the JSON pointer; marks_ keeps its length before each Push, so Pop needs no
 * knowledge of escaping.
 */
#include "engine/reflect/FieldContext.hpp"

#include "engine/reflect/Json.hpp"

namespace engine {

void FieldContext::Push(std::string_view segment) {
    marks_.push_back(pointer.size());
    pointer += '/';
    pointer += JsonPointerEscape(segment);
}

void FieldContext::Pop() {
    if (marks_.empty()) return;
    pointer.resize(marks_.back());
    marks_.pop_back();
}

}  // namespace engine
