/*
 * Turns an argument into the kind a parameter wants and prints arguments as text. ConvertTo copies
 * an argument that already has the wanted kind and otherwise picks its rule by the target kind.
 * Floats, and text read as a double, reach int through WholeToInt, which hands its reason to the
 * caller by way of Refuse. A false result without a reason means that the kinds do not convert or
 * the text does not parse.
 */
#include "engine/reflect/Arg.hpp"

#include <cmath>
#include <fmt/format.h>

#include "engine/reflect/NumberText.hpp"

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Entity: return "entity";
    }
    return "?";
}

namespace {

bool Refuse(std::string* whyNot, std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return false;
}

std::string OutsideIntRange(std::string_view number) {
    return fmt::format("{} is outside the range of int, {} to {}", number, INT32_MIN, INT32_MAX);
}

// A whole number that fits an int; `text` is the number as the caller wrote it, for the message.
bool WholeToInt(double d, std::string_view text, int& out, std::string* whyNot) {
    // The wholeness test also stops NaN, which equals nothing, and the range test stops the
    // infinities. Both must come before the cast, which is undefined for a value that int cannot
    // hold.
    if (std::floor(d) != d) return Refuse(whyNot, fmt::format("{} is not a whole number", text));
    if (d < static_cast<double>(INT32_MIN) || d > static_cast<double>(INT32_MAX))
        return Refuse(whyNot, OutsideIntRange(text));
    out = static_cast<int>(d);
    return true;
}

}  // namespace

bool Arg::ConvertTo(ArgKind to, Arg& out, std::string* whyNot) const {
    if (to == kind) {
        out = *this;
        return true;
    }
    switch (to) {
        case ArgKind::None: out = None(); return true;
        case ArgKind::Float:
            if (kind == ArgKind::Int) { out = Float(static_cast<float>(i)); return true; }
            if (kind == ArgKind::String) {
                float value;
                double wide;
                // The second parse only tells a number too large for float, which gets a reason,
                // from text that is no number, which gets none.
                if (ParseFloat(s, value)) { out = Float(value); return true; }
                if (ParseDouble(s, wide)) return Refuse(whyNot, s + " is outside the range of float");
                return false;
            }
            return false;
        case ArgKind::Int: {
            int value;
            if (kind == ArgKind::Float) {
                if (!WholeToInt(static_cast<double>(f), FormatGeneral(f), value, whyNot)) return false;
                out = Int(value);
                return true;
            }
            if (kind == ArgKind::String) {
                long long whole;
                double d;
                // Text goes through 64 bits first, so 2147483648 is read exactly and then refused
                // by range. Text that this parse declines may still be a whole number to
                // ParseDouble.
                if (ParseInt64(s, whole)) {
                    if (whole < INT32_MIN || whole > INT32_MAX) return Refuse(whyNot, OutsideIntRange(s));
                    out = Int(static_cast<int>(whole));
                    return true;
                }
                if (!ParseDouble(s, d)) return false;
                if (!WholeToInt(d, s, value, whyNot)) return false;
                out = Int(value);
                return true;
            }
            return false;
        }
        case ArgKind::Bool:
            if (kind == ArgKind::String && (s == "true" || s == "false")) { out = Bool(s == "true"); return true; }
            return false;
        case ArgKind::String:
            // `out` is overwritten even for None and Entity, which then return false, so only the
            // return value tells whether to use it.
            out = String(ToString());
            return kind != ArgKind::None && kind != ArgKind::Entity;
        case ArgKind::Entity: return false;
    }
    return false;
}

std::string Arg::ToString() const {
    switch (kind) {
        case ArgKind::None: return "";
        case ArgKind::Bool: return b ? "true" : "false";
        case ArgKind::Int: return fmt::format("{}", i);
        case ArgKind::Float: return FormatGeneral(f);
        case ArgKind::String: return s;
        case ArgKind::Entity: return "<entity>";
    }
    return "";
}

}  // namespace engine
