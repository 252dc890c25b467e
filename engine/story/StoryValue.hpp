// The values that story variables hold: a bool, an int, a float or a string. How a literal in a story
// file becomes one, how one prints into a text ("{$Name}") and how two compare.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Value;

enum class VariableType { Bool, Int, Float, String };

// "bool", "int", "float", "string".
const char* VariableTypeName(VariableType type);
bool VariableTypeFromName(std::string_view name, VariableType& out);

struct StoryValue {
    VariableType type = VariableType::Bool;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;

    // false, 0, 0 or "": what an undeclared variable reads as.
    static StoryValue Default(VariableType type);
    static StoryValue Bool(bool v);
    static StoryValue Int(int v);
    static StoryValue Float(float v);
    static StoryValue String(std::string v);

    bool IsNumber() const { return type == VariableType::Int || type == VariableType::Float; }
    double AsNumber() const { return type == VariableType::Int ? static_cast<double>(i) : static_cast<double>(f); }
    // What substitution writes: "true"/"false", "12", "0.5" (locale-independent), the text itself.
    std::string ToText() const;
};

// A story file's literal for a variable of `type`: a float takes any number, an int only whole numbers
// in range, a bool true or false, a string a string. False with the reason otherwise.
bool ReadStoryLiteral(const Value& v, VariableType type, StoryValue& out, std::string& whyNot);
// A literal whose type follows from the JSON (whole numbers are ints); false for null, arrays, objects.
bool ReadAnyStoryLiteral(const Value& v, StoryValue& out);

// True when a value of type `from` may be stored in or compared with a variable of type `to` (ints
// widen to floats; nothing else mixes).
bool StoryTypesFit(VariableType from, VariableType to);

}  // namespace engine
