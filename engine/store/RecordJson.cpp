// Records go through engine::Value, whose writer gives doubles a fractional part and integers none, so
// the member types survive the trip through text.
#include "engine/store/RecordJson.hpp"

#include <cmath>
#include <limits>

#include "engine/reflect/Json.hpp"

namespace engine::detail {
namespace {

// The result points into `root` and is usable only while `root` lives unchanged. Null means `why`
// is already filled in.
const Value* Member(const Value& root, const char* name, std::string& why) {
    const Value* v = root.Find(name);
    if (!v) why = std::string("member \"") + name + "\" is missing";
    return v;
}

// The result is false in every case, so a reader can set the reason and fail in one return
// statement.
bool Mistyped(const char* name, const char* expected, const Value& got, std::string& why) {
    why = std::string("member \"") + name + "\" should be " + expected + ", not " + got.TypeName();
    return false;
}

}  // namespace

bool ParseRecordObject(std::string_view text, Value& root, std::string& why) {
    JsonError error;
    if (!ParseJson(text, root, error)) {
        why = "not JSON: " + error.ToString();
        return false;
    }
    // Valid JSON such as [1] parses but has no named members, so it is refused here, before the
    // field readers look anything up in `root`.
    if (!root.IsObject()) {
        why = std::string("expected a JSON object, not ") + root.TypeName();
        return false;
    }
    return true;
}

// `out` is written only after all checks pass. Both number forms are taken: "5" goes through the
// integer branch, "5.0" through the double branch below, and each gives 5.
bool ReadRecordInt(const Value& root, const char* name, int& out, std::string& why) {
    const Value* v = Member(root, name, why);
    if (!v) return false;
    if (!v->IsNumber()) return Mistyped(name, "an integer", *v, why);
    if (v->IsInt()) {
        // The check comes before the cast, which would otherwise change the value silently:
        // 2147483648 is one above the maximum and is refused.
        if (v->AsInt() < std::numeric_limits<int>::min() || v->AsInt() > std::numeric_limits<int>::max()) {
            why = std::string("member \"") + name + "\" is out of range for a 32-bit integer";
            return false;
        }
        out = static_cast<int>(v->AsInt());
        return true;
    }
    double d = v->AsDouble();
    // Infinity equals its own floor, so the finite test is needed beside the whole-number test.
    // For 5.5 the floor is 5, which differs, so it is refused.
    if (!std::isfinite(d) || std::floor(d) != d) {
        why = std::string("member \"") + name + "\" should be a whole number";
        return false;
    }
    // Converting a double outside the range of int is undefined behaviour, so this must stay ahead
    // of the cast.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
        why = std::string("member \"") + name + "\" is out of range for a 32-bit integer";
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

bool ReadRecordDouble(const Value& root, const char* name, double& out, std::string& why) {
    const Value* v = Member(root, name, why);
    if (!v) return false;
    // Integers pass as well, so "5" is read as 5.0. The null that stands for a NaN or infinite
    // value in written text is refused here.
    if (!v->IsNumber()) return Mistyped(name, "a number", *v, why);
    double d = v->AsDouble();
    if (!std::isfinite(d)) {
        why = std::string("member \"") + name + "\" is out of range for a double";
        return false;
    }
    out = d;
    return true;
}

bool ReadRecordString(const Value& root, const char* name, std::string& out, std::string& why) {
    const Value* v = Member(root, name, why);
    if (!v) return false;
    if (!v->IsString()) return Mistyped(name, "a string", *v, why);
    out = v->AsString();
    return true;
}

std::string WriteRecordObject(const Value& root) { return ToJson(root); }

}  // namespace engine::detail
