/*
 * Checks scene values and turns them into numbers, colours, entities and templates for the field
 * readers. A failed read reports its fault through the FieldContext, at the pointer then in force,
 * before it returns false, so the caller need not report it again. Null stands for an empty
 * reference when an entity or template is read. Paths and names are looked up through callbacks on
 * the context, with their prefix already cut off.
 */
#include "engine/reflect/FieldTraits.hpp"

#include <cmath>

namespace engine {
namespace detail {

void TypeError(FieldContext& ctx, const char* expected, const Value& got) {
    ctx.Error(std::string("expected ") + expected + ", got " + got.TypeName());
}

bool ReadFloatValue(const Value& v, double& out, FieldContext& ctx) {
    if (!v.IsNumber()) return TypeError(ctx, "a number", v), false;
    out = v.AsDouble();
    return true;
}

// Takes exactly n array elements, or an object whose absent components read as 0: {"y": 2} gives
// 0, 2, 0 for n = 3. out is filled during the checks, so a failure can leave its earlier
// components changed. The names table limits n to 4 for the object form.
bool ReadVector(const Value& v, float* out, int n, FieldContext& ctx) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (v.IsArray()) {
        if (static_cast<int>(v.Size()) != n) {
            ctx.Error("expected " + std::to_string(n) + " numbers, got " + std::to_string(v.Size()));
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (!v[static_cast<std::size_t>(i)].IsNumber()) {
                // The guard lives until the return, so the fault is recorded at the element, such
                // as /1, and not at the whole vector.
                FieldPointerGuard g(ctx, std::to_string(i));
                return TypeError(ctx, "a number", v[static_cast<std::size_t>(i)]), false;
            }
            out[i] = static_cast<float>(v[static_cast<std::size_t>(i)].AsDouble());
        }
        return true;
    }
    if (v.IsObject()) {
        for (int i = 0; i < n; ++i) {
            const Value* c = v.Find(names[i]);
            if (c && !c->IsNumber()) {
                FieldPointerGuard g(ctx, names[i]);
                return TypeError(ctx, "a number", *c), false;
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
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float comps[4] = {1, 1, 1, 1};
            // Two digits per component: seven characters give three rounds and leave alpha at 1,
            // nine give four. "#ff8000" becomes 1, 128/255, 0, 1.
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
    if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
        // A local array keeps out untouched when ReadVector fails midway; three components leave
        // alpha at 1.
        float c[4] = {1, 1, 1, 1};
        if (!ReadVector(v, c, static_cast<int>(v.Size()), ctx)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return TypeError(ctx, "a colour ([r, g, b, a] or \"#rrggbbaa\")", v), false;
}

bool ReadEntityPath(const Value& v, Entity*& out, FieldContext& ctx) {
    if (v.IsNull()) {
        out = nullptr;
        return true;
    }
    if (!v.IsString() || v.AsString().empty() || v.AsString()[0] != '@')
        return TypeError(ctx, "an entity path such as \"@Root/Child\"", v), false;
    // Calling an empty std::function would throw, so an unset resolver is reported as a fault.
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

Value EntityPathValue(const Entity* e) { return e ? Value("@" + e->Path()) : Value(); }

}  // namespace detail

bool FieldTraits<TemplateRef>::Read(const Value& v, TemplateRef& out, FieldContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return true;
    }
    if (!v.IsString() || v.AsString().rfind("template:", 0) != 0)
        return detail::TypeError(ctx, "a template name such as \"template:cloud\"", v), false;
    std::string why;
    // "template:" has 9 characters, so "template:cloud" is looked up as "cloud". An unset resolver
    // leaves why empty and ends in the not-found message.
    if (!ctx.resolveTemplate || !ctx.resolveTemplate(std::string_view(v.AsString()).substr(9), out, why)) {
        ctx.Error(why.empty() ? "template '" + v.AsString().substr(9) + "' not found" : why);
        return false;
    }
    return true;
}

}  // namespace engine
