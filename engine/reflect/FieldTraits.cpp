/*
 * Reads scene values into arguments, numbers, vectors, colours, entities and template references.
 * Each reader that fails records the fault in the FieldContext before it returns false, so a
 * caller passes the false on without a message of its own. ReadArgValue first builds a literal
 * from the value's own type and then lets Arg::ConvertTo fit it to the parameter. Entities and
 * templates are looked up through the context's resolver functions, which may be unset.
 */
#include "engine/reflect/FieldTraits.hpp"

#include "engine/reflect/NumberText.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace detail {

void TypeError(FieldContext& ctx, const char* expected, const Value& got) {
    ctx.Error(std::string("expected ") + expected + ", got " + got.TypeName());
}

// NaN passes because float can hold it; the infinities and 1e300 do not. Callers test this before
// they narrow, since casting a double beyond the float range is undefined.
bool FitsFloat(double d) { return std::isnan(d) || std::fabs(d) <= static_cast<double>(FLT_MAX); }

bool ReadArgValue(const Value& v, std::optional<ArgKind> wanted, std::string_view call, Arg& out, FieldContext& ctx) {
    // "Counter.UseKinomi takes int; 2147483648 is outside the range of int, -2147483648 to 2147483647"
    auto refuse = [&](const std::string& why) {
        // A parameter of kind None gets the shorter message, as "takes none" would say nothing
        // about the value.
        if (wanted && *wanted != ArgKind::None) ctx.Error(fmt::format("{} takes {}; {}", call, ArgKindName(*wanted), why));
        else ctx.Error(fmt::format("{}: {}", call, why));
        return false;
    };
    Arg literal;
    switch (v.type()) {
        case Value::Type::Bool: literal = Arg::Bool(v.AsBool()); break;
        case Value::Type::Int: {
            std::int64_t i = v.AsInt();
            // Float and string parameters skip the int range check: 4294967301 keeps all its
            // digits as a string and becomes 4294967296 as a float.
            if (wanted == ArgKind::Float) literal = Arg::Float(static_cast<float>(i));
            else if (wanted == ArgKind::String) literal = Arg::String(std::to_string(i));
            else if (i < INT_MIN || i > INT_MAX)
                return refuse(fmt::format("{} is outside the range of int, {} to {}", i, INT_MIN, INT_MAX));
            else literal = Arg::Int(static_cast<int>(i));
            break;
        }
        case Value::Type::Double: {
            double d = v.AsDouble();
            // The checks run on the double itself, because a detour through float would lose
            // digits: 16777217.0 would arrive as 16777216. NaN fails the wholeness test.
            if (wanted == ArgKind::Int) {
                if (std::floor(d) != d) return refuse(FormatGeneral(d) + " is not a whole number");
                if (d < INT_MIN || d > INT_MAX)
                    return refuse(fmt::format("{} is outside the range of int, {} to {}", FormatGeneral(d), INT_MIN, INT_MAX));
                literal = Arg::Int(static_cast<int>(d));
            } else if (!FitsFloat(d)) {
                return refuse(FormatGeneral(d) + " is outside the range of float");
            } else {
                literal = Arg::Float(static_cast<float>(d));
            }
            break;
        }
        case Value::Type::String:
            if (!v.AsString().empty() && v.AsString()[0] == '@') {
                Entity* e = nullptr;
                // ReadEntityPath has already reported the fault, so going through refuse here
                // would record it twice.
                if (!ReadEntityPath(v, e, ctx)) return false;
                literal = Arg::Entity(EntityRef(e));
            } else {
                literal = Arg::String(v.AsString());
            }
            break;
        default: return refuse("an argument is a boolean, a number, a text or an entity path");
    }
    if (!wanted) {
        out = literal;
        return true;
    }
    // This must come before ConvertTo, which accepts any argument for None and would drop it
    // silently.
    if (*wanted == ArgKind::None) return ctx.Error(std::string(call) + " takes no argument"), false;
    std::string why;
    if (literal.ConvertTo(*wanted, out, &why)) return true;
    // ConvertTo gives a reason only for a number that does not fit, such as the text "2147483648"
    // for an int. Other failures are a mismatch of kinds, reported below.
    if (!why.empty()) return refuse(why);
    ctx.Error(fmt::format("{} takes {}, not {}", call, ArgKindName(*wanted), ArgKindName(literal.kind)));
    return false;
}

// Sets no limit on the size of the number; a caller that stores it in a float has to apply
// FitsFloat itself.
bool ReadFloatValue(const Value& v, double& out, FieldContext& ctx) {
    if (!v.IsNumber()) return TypeError(ctx, "a number", v), false;
    out = v.AsDouble();
    return true;
}

// `n` may be at most 4, the number of component names. Components are written as they are read, so
// after a failure `out` may hold some new values and some old ones. The pointer segment is pushed
// just around the error, so that the fault names the bad component.
bool ReadVector(const Value& v, float* out, int n, FieldContext& ctx) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (v.IsArray()) {
        if (static_cast<int>(v.Size()) != n) {
            ctx.Error("expected " + std::to_string(n) + " numbers, got " + std::to_string(v.Size()));
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (!v[static_cast<std::size_t>(i)].IsNumber()) {
                FieldPointerGuard g(ctx, std::to_string(i));
                return TypeError(ctx, "a number", v[static_cast<std::size_t>(i)]), false;
            }
            double d = v[static_cast<std::size_t>(i)].AsDouble();
            if (!FitsFloat(d)) {
                FieldPointerGuard g(ctx, std::to_string(i));
                return ctx.Error("number out of range for a float"), false;
            }
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    if (v.IsObject()) {
        // Unlike an array, an object may leave components out, and those become 0: {"y": 2} read
        // as three components gives 0, 2, 0. Other keys are ignored.
        for (int i = 0; i < n; ++i) {
            const Value* c = v.Find(names[i]);
            if (c && !c->IsNumber()) {
                FieldPointerGuard g(ctx, names[i]);
                return TypeError(ctx, "a number", *c), false;
            }
            if (c && !FitsFloat(c->AsDouble())) {
                FieldPointerGuard g(ctx, names[i]);
                return ctx.Error("number out of range for a float"), false;
            }
            out[i] = c ? static_cast<float>(c->AsDouble()) : 0.0f;
        }
        return true;
    }
    return TypeError(ctx, "an array of numbers", v), false;
}

bool ReadColor(const Value& v, Color& out, FieldContext& ctx) {
    if (v.IsString()) {
        const std::string& s = v.AsString();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // The length test keeps every digit pair inside the string. "#ff8000" has three pairs,
        // giving 1, 128/255 and 0, and alpha keeps its initial 1.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float comps[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
                if (hi < 0 || lo < 0) {
                    ctx.Error("bad colour \"" + s + "\"; expected #rrggbb or #rrggbbaa");
                    return false;
                }
                comps[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = {comps[0], comps[1], comps[2], comps[3]};
            return true;
        }
        ctx.Error("bad colour \"" + s + "\"; expected #rrggbb or #rrggbbaa");
        return false;
    }
    // The size is checked here because ReadVector needs an exact count. With three numbers alpha
    // stays 1, and values outside 0 to 1 are kept as they are.
    if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        if (!ReadVector(v, c, static_cast<int>(v.Size()), ctx)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return TypeError(ctx, "a colour ([r, g, b, a] or \"#rrggbbaa\")", v), false;
}

// Null succeeds with a null entity, so callers must check the pointer even after true. The
// resolver receives the path without its '@': "@Root/Child" is looked up as "Root/Child".
bool ReadEntityPath(const Value& v, Entity*& out, FieldContext& ctx) {
    if (v.IsNull()) {
        out = nullptr;
        return true;
    }
    if (!v.IsString() || v.AsString().empty() || v.AsString()[0] != '@')
        return TypeError(ctx, "an entity path such as \"@Root/Child\"", v), false;
    // Calling an empty std::function throws, so a context without a resolver is reported as a
    // fault instead.
    if (!ctx.resolveEntity) {
        ctx.Error("entity paths cannot be resolved here");
        return false;
    }
    std::string why;
    out = ctx.resolveEntity(std::string_view(v.AsString()).substr(1), why);
    if (out == nullptr) {
        ctx.Error(why.empty() ? "entity path '" + v.AsString().substr(1) + "' not found" : why);
        return false;
    }
    return true;
}

// Puts back the '@' that ReadEntityPath strips before the lookup.
Value EntityPathValue(const Entity* e) { return e ? Value("@" + e->Path()) : Value(); }

}  // namespace detail

bool FieldTraits<TemplateRef>::Read(const Value& v, TemplateRef& out, FieldContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return true;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test. The 9 below is
    // the length of "template:", which leaves "cloud" of "template:cloud".
    if (!v.IsString() || v.AsString().rfind("template:", 0) != 0)
        return detail::TypeError(ctx, "a template name such as \"template:cloud\"", v), false;
    std::string why;
    // An unset resolver and a failed lookup share one branch; the default message serves whenever
    // the resolver gave no reason.
    if (!ctx.resolveTemplate || !ctx.resolveTemplate(std::string_view(v.AsString()).substr(9), out, why)) {
        ctx.Error(why.empty() ? "template '" + v.AsString().substr(9) + "' not found" : why);
        return false;
    }
    return true;
}

}  // namespace engine
