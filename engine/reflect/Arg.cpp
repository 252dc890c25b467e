/*
 * Turns an argument into the kind a parameter expects, or into text. ConvertTo copies outright
 * when the kinds match; otherwise it branches on the target kind and then on the source, so a
 * pairing that no branch accepts returns false. ToString reads only the payload member that kind
 * selects.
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

bool Arg::ConvertTo(ArgKind to, Arg& out) const {
    if (to == kind) {
        out = *this;
        return true;
    }
    switch (to) {
        case ArgKind::None: out = None(); return true;
        case ArgKind::Float:
            if (kind == ArgKind::Int) { out = Float(static_cast<float>(i)); return true; }
            if (kind == ArgKind::String) {
                double d;
                if (!ParseDouble(s, d)) return false;
                out = Float(static_cast<float>(d));
                return true;
            }
            return false;
        case ArgKind::Int:
            // Only a float with no fraction becomes an int: 3.0 gives 3, while 2.5 is refused
            // rather than rounded.
            if (kind == ArgKind::Float && std::floor(f) == f) { out = Int(static_cast<int>(f)); return true; }
            if (kind == ArgKind::String) {
                long long v;
                // Parsed in 64 bits so that the range test comes before narrowing: 2147483648
                // parses but is refused.
                if (!ParseInt64(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
                out = Int(static_cast<int>(v));
                return true;
            }
            return false;
        case ArgKind::Bool:
            if (kind == ArgKind::String && (s == "true" || s == "false")) { out = Bool(s == "true"); return true; }
            return false;
        case ArgKind::String:
            // out is written before the result is known, so a false return for None or Entity
            // still leaves "" or "<entity>" in it.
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
