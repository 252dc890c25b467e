/*
 * Builds, prints and reads the typed values that story variables hold. The type tag says which
 * member counts, and the factories set both together. ReadStoryLiteral checks a parsed value
 * against a wanted type, while ReadAnyStoryLiteral picks the type from the value and hands over to
 * it.
 */
#include "engine/story/StoryValue.hpp"

#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "engine/reflect/NumberText.hpp"
#include "engine/reflect/Value.hpp"

namespace engine {

// VariableTypeFromName compares against these names, so changing one changes what is accepted as
// well as what is printed.
const char* VariableTypeName(VariableType type) {
    switch (type) {
        case VariableType::Bool: return "bool";
        case VariableType::Int: return "int";
        case VariableType::Float: return "float";
        case VariableType::String: return "string";
    }
    return "?";
}

bool VariableTypeFromName(std::string_view name, VariableType& out) {
    // A new type must be added to this list too, or its name is not recognised. On failure out is
    // left alone.
    for (VariableType t : {VariableType::Bool, VariableType::Int, VariableType::Float, VariableType::String})
        if (name == VariableTypeName(t)) {
            out = t;
            return true;
        }
    return false;
}

StoryValue StoryValue::Default(VariableType type) {
    StoryValue v;
    v.type = type;
    return v;
}

StoryValue StoryValue::Bool(bool v) {
    StoryValue s = Default(VariableType::Bool);
    s.b = v;
    return s;
}

StoryValue StoryValue::Int(int v) {
    StoryValue s = Default(VariableType::Int);
    s.i = v;
    return s;
}

StoryValue StoryValue::Float(float v) {
    StoryValue s = Default(VariableType::Float);
    s.f = v;
    return s;
}

StoryValue StoryValue::String(std::string v) {
    StoryValue s = Default(VariableType::String);
    s.s = std::move(v);
    return s;
}

std::string StoryValue::ToText() const {
    switch (type) {
        case VariableType::Bool: return b ? "true" : "false";
        case VariableType::Int: return fmt::format("{}", i);
        case VariableType::Float: return FormatGeneral(f);
        case VariableType::String: return s;
    }
    return {};
}

bool ReadStoryLiteral(const Value& v, VariableType type, StoryValue& out, std::string& whyNot) {
    switch (type) {
        case VariableType::Bool:
            if (!v.IsBool()) break;
            out = StoryValue::Bool(v.AsBool());
            return true;
        case VariableType::Int: {
            if (!v.IsNumber()) break;
            double d = v.AsDouble();
            // A whole number written as 3.0 passes, while 3.5 falls through to the type message at
            // the end.
            if (!v.IsInt() && std::floor(d) != d) break;
            // Compared as a double, before narrowing, so 2147483648 is refused instead of
            // wrapping.
            if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
                whyNot = "integer out of range for an int variable";
                return false;
            }
            out = StoryValue::Int(static_cast<int>(v.AsInt()));
            return true;
        }
        case VariableType::Float:
            // Within the float range: a larger number would turn infinite, not stop at the end.
            if (!v.IsNumber() || !(std::fabs(v.AsDouble()) <= std::numeric_limits<float>::max())) break;
            // NaN fails the negated comparison above as well, so it does not get this far.
            out = StoryValue::Float(static_cast<float>(v.AsDouble()));
            return true;
        case VariableType::String:
            if (!v.IsString()) break;
            out = StoryValue::String(v.AsString());
            return true;
    }
    whyNot = fmt::format("expected a value of type {} here, not {}", VariableTypeName(type), v.TypeName());
    return false;
}

bool ReadAnyStoryLiteral(const Value& v, StoryValue& out) {
    std::string why;
    if (v.IsBool()) return ReadStoryLiteral(v, VariableType::Bool, out, why);
    // Tested before the general number case, so 5 becomes an int and 5.5 a float.
    if (v.IsInt()) return ReadStoryLiteral(v, VariableType::Int, out, why);
    if (v.IsNumber()) return ReadStoryLiteral(v, VariableType::Float, out, why);
    if (v.IsString()) return ReadStoryLiteral(v, VariableType::String, out, why);
    return false;
}

// Widening goes one way: an int fits a float variable, but a float does not fit an int.
bool StoryTypesFit(VariableType from, VariableType to) {
    return from == to || (from == VariableType::Int && to == VariableType::Float);
}

}  // namespace engine
