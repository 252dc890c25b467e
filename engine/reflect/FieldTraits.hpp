// How each field type reads from scene data and writes back for dumps. A type becomes scene-settable by
// specialising FieldTraits<T> with KindName, Read and Write; the common ones are here.
//
// Scene data forms: numbers and booleans as JSON; vectors as [x, y, z]; colours as [r, g, b, a] or
// "#rrggbb[aa]"; rotations as Euler degrees [x, y, z]; entities as "@Root/Child" (also "@." for the
// entity itself and "@./Child" below it); components as the path of the entity that carries them;
// assets as "kind:name"; templates as "template:name"; arrays as JSON arrays.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/Arg.hpp"
#include "engine/reflect/FieldContext.hpp"
#include "engine/reflect/Value.hpp"
#include "engine/scene/Asset.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Template.hpp"

namespace engine {

// Read returns false only after it has reported a fault through ctx. Enable lets the partial
// specialisations below pick whole families of types: component references, assets and
// enumerations.
template <class T, class Enable = void>
struct FieldTraits;  // no default: an unsupported field type does not compile

namespace detail {
bool ReadFloatValue(const Value& v, double& out, FieldContext& ctx);
bool ReadVector(const Value& v, float* out, int n, FieldContext& ctx);
bool ReadColor(const Value& v, Color& out, FieldContext& ctx);
bool ReadEntityPath(const Value& v, Entity*& out, FieldContext& ctx);
Value EntityPathValue(const Entity* e);
void TypeError(FieldContext& ctx, const char* expected, const Value& got);
// The argument of an operation as scene, story and animation files write it ("arg": 3, "@UI/Panel" ...),
// for a parameter of kind `wanted` (unknown: as written). Numbers are checked against the parameter,
// never wrapped: 4294967301 for an int is a fault, as is 1e300 for a float or for an int. `call` names
// the operation in messages ("Counter.UseKinomi").
bool ReadArgValue(const Value& v, std::optional<ArgKind> wanted, std::string_view call, Arg& out, FieldContext& ctx);
// A double as a float field or argument holds it; false when it lies beyond the float range.
bool FitsFloat(double d);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string KindName() { return "bool"; }
    // Strict: the numbers 0 and 1 and the text "true" are refused.
    static bool Read(const Value& v, bool& out, FieldContext& ctx) {
        if (!v.IsBool()) return detail::TypeError(ctx, "a boolean", v), false;
        out = v.AsBool();
        return true;
    }
    static Value Write(bool v) { return Value(v); }
};

template <>
struct FieldTraits<int> {
    static std::string KindName() { return "int"; }
    static bool Read(const Value& v, int& out, FieldContext& ctx) {
        // A double is accepted when it is whole: 3.0 reads as 3, while 3.5 is refused. NaN fails
        // here too, as it never equals its own floor.
        if (!v.IsNumber() || (!v.IsInt() && std::floor(v.AsDouble()) != v.AsDouble()))
            return detail::TypeError(ctx, "an integer", v), false;
        // Both 32-bit limits are exact in a double, so the comparison loses nothing. It must come
        // before the cast, which would turn 4294967296 into 0.
        double d = v.AsDouble();
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
            ctx.Error("integer out of range for a 32-bit field");
            return false;
        }
        out = static_cast<int>(v.AsInt());
        return true;
    }
    static Value Write(int v) { return Value(v); }
};

template <>
struct FieldTraits<float> {
    static std::string KindName() { return "float"; }
    static bool Read(const Value& v, float& out, FieldContext& ctx) {
        double d;
        if (!detail::ReadFloatValue(v, d, ctx)) return false;
        if (!detail::FitsFloat(d)) {
            ctx.Error("number out of range for a float field");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    static Value Write(float v) { return Value(static_cast<double>(v)); }
};

template <>
struct FieldTraits<double> {
    static std::string KindName() { return "double"; }
    static bool Read(const Value& v, double& out, FieldContext& ctx) { return detail::ReadFloatValue(v, out, ctx); }
    static Value Write(double v) { return Value(v); }
};

template <>
struct FieldTraits<std::string> {
    static std::string KindName() { return "string"; }
    static bool Read(const Value& v, std::string& out, FieldContext& ctx) {
        if (!v.IsString()) return detail::TypeError(ctx, "a string", v), false;
        out = v.AsString();
        return true;
    }
    static Value Write(const std::string& v) { return Value(v); }
};

template <>
struct FieldTraits<Vector2> {
    static std::string KindName() { return "vector2"; }
    static bool Read(const Value& v, Vector2& out, FieldContext& ctx) { return detail::ReadVector(v, &out.x, 2, ctx); }
    static Value Write(Vector2 v) {
        Value a = Value::MakeArray();
        a.PushBack(v.x);
        a.PushBack(v.y);
        return a;
    }
};

template <>
struct FieldTraits<Vector3> {
    static std::string KindName() { return "vector3"; }
    static bool Read(const Value& v, Vector3& out, FieldContext& ctx) { return detail::ReadVector(v, &out.x, 3, ctx); }
    static Value Write(Vector3 v) {
        Value a = Value::MakeArray();
        a.PushBack(v.x);
        a.PushBack(v.y);
        a.PushBack(v.z);
        return a;
    }
};

template <>
struct FieldTraits<Color> {
    static std::string KindName() { return "color"; }
    static bool Read(const Value& v, Color& out, FieldContext& ctx) { return detail::ReadColor(v, out, ctx); }
    // Dumps use the array form with alpha even if the scene data gave hex text: "#ff0000" comes
    // back as the numbers 1, 0, 0, 1.
    static Value Write(Color c) {
        Value a = Value::MakeArray();
        a.PushBack(c.r);
        a.PushBack(c.g);
        a.PushBack(c.b);
        a.PushBack(c.a);
        return a;
    }
};

template <>
struct FieldTraits<EntityRef> {
    static std::string KindName() { return "entity"; }
    // The path is resolved into a local pointer first, so out keeps its old reference when the
    // lookup fails.
    static bool Read(const Value& v, EntityRef& out, FieldContext& ctx) {
        Entity* e = nullptr;
        if (!detail::ReadEntityPath(v, e, ctx)) return false;
        out = EntityRef(e);
        return true;
    }
    static Value Write(const EntityRef& r) { return detail::EntityPathValue(r.get()); }
};

template <>
struct FieldTraits<Ref<Transform>> {
    static std::string KindName() { return "transform"; }
    static bool Read(const Value& v, Ref<Transform>& out, FieldContext& ctx) {
        Entity* e = nullptr;
        if (!detail::ReadEntityPath(v, e, ctx)) return false;
        // The transform is reached through the entity and not searched for, so there is no
        // missing-component fault to report here.
        out = e ? Ref<Transform>(&e->transform()) : Ref<Transform>();
        return true;
    }
    static Value Write(const Ref<Transform>& r) { return detail::EntityPathValue(r ? &r->entity() : nullptr); }
};

// A reference to a component (or interface) of type T on the entity at the path.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<!std::is_same_v<T, Transform>>> {
    static std::string KindName() { return "component"; }
    static bool Read(const Value& v, Ref<T>& out, FieldContext& ctx) {
        Entity* e = nullptr;
        if (!detail::ReadEntityPath(v, e, ctx)) return false;
        if (e == nullptr) {
            out = Ref<T>();
            return true;
        }
        // The entity may exist and still lack a T; that is a separate fault, which names the
        // entity by its path.
        T* c = e->GetComponent<T>();
        if (c == nullptr) {
            ctx.Error("entity '" + e->Path() + "' has no component of the type this field needs");
            return false;
        }
        out = Ref<T>(c);
        return true;
    }
    static Value Write(const Ref<T>& r) {
        if (!r) return Value();
        // T may be an interface that does not derive from Component, so a dynamic_cast crosses to
        // the Component side to find the entity. Being a reference cast, it throws std::bad_cast
        // if the object is no Component.
        return detail::EntityPathValue(&dynamic_cast<const Component&>(*r.get()).entity());
    }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string KindName() { return std::string(T::kAssetKind); }
    // Splits the text, checks the kind, then asks the loader; out changes only on null data or
    // full success.
    static bool Read(const Value& v, std::shared_ptr<T>& out, FieldContext& ctx) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        if (!v.IsString()) return detail::TypeError(ctx, "an asset name such as \"kind:name\"", v), false;
        const std::string& text = v.AsString();
        std::string kind = T::kAssetKind;
        // Without a colon the whole text is the name and the kind is the field's own, so a bare
        // "crate" is enough. Otherwise the first colon splits: "mesh:a:b" gives kind "mesh" and
        // name "a:b".
        std::string name = text;
        if (auto colon = text.find(':'); colon != std::string::npos) {
            kind = text.substr(0, colon);
            name = text.substr(colon + 1);
        }
        // Checked before the lookup, so a wrong kind is reported as such and nothing is resolved
        // for it.
        if (kind != T::kAssetKind) {
            ctx.Error("expected a " + std::string(T::kAssetKind) + " asset (\"" + T::kAssetKind + ":name\"), got \"" + text + "\"");
            return false;
        }
        if (!ctx.resolveAsset) {
            ctx.Error("assets cannot be resolved here");
            return false;
        }
        std::string why;
        auto asset = ctx.resolveAsset(kind, name, why);
        // The cast yields null both when no asset came back and when it is of another class, so
        // one test covers both.
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            ctx.Error(why.empty() ? "asset \"" + text + "\" not found" : why);
            return false;
        }
        out = std::move(typed);
        return true;
    }
    static Value Write(const std::shared_ptr<T>& a) { return a ? Value(a->key()) : Value(); }
};

template <>
struct FieldTraits<TemplateRef> {
    static std::string KindName() { return "template"; }
    static bool Read(const Value& v, TemplateRef& out, FieldContext& ctx);
    // The prefix is put back because Read refuses a name without it.
    static Value Write(const TemplateRef& t) { return t ? Value("template:" + t.name()) : Value(); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string KindName() { return "array of " + FieldTraits<T>::KindName(); }
    // Goes through every element even after a failure, so one load reports faults from all bad
    // elements; out is replaced only if all were good. T must be default-constructible.
    static bool Read(const Value& v, std::vector<T>& out, FieldContext& ctx) {
        if (!v.IsArray()) return detail::TypeError(ctx, "an array", v), false;
        std::vector<T> items(v.Items().size());
        bool ok = true;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Scoped to one turn of the loop, so a fault in the third element is reported under /2
            // and the next index starts again from the array's own pointer.
            FieldPointerGuard guard(ctx, std::to_string(i));
            T item{};
            if (FieldTraits<T>::Read(v.Items()[i], item, ctx)) items[i] = std::move(item);
            else ok = false;
        }
        if (ok) out = std::move(items);
        return ok;
    }
    static Value Write(const std::vector<T>& items) {
        Value a = Value::MakeArray();
        for (const auto& item : items) a.PushBack(FieldTraits<T>::Write(item));
        return a;
    }
};

// std::vector<bool> is not a container of bools; give it the same form anyway.
template <>
struct FieldTraits<std::vector<bool>> {
    static std::string KindName() { return "array of bool"; }
    // Unlike the general reader it stops at the first bad element; here too, out keeps its old
    // contents on failure.
    static bool Read(const Value& v, std::vector<bool>& out, FieldContext& ctx) {
        if (!v.IsArray()) return detail::TypeError(ctx, "an array", v), false;
        std::vector<bool> items;
        for (std::size_t i = 0; i < v.Items().size(); ++i) {
            FieldPointerGuard guard(ctx, std::to_string(i));
            bool b = false;
            if (!FieldTraits<bool>::Read(v.Items()[i], b, ctx)) return false;
            items.push_back(b);
        }
        out = std::move(items);
        return true;
    }
    static Value Write(const std::vector<bool>& items) {
        Value a = Value::MakeArray();
        for (bool b : items) a.PushBack(Value(b));
        return a;
    }
};

// Enumerations read from their names (or their numbers) once a type lists its names here.
template <class E>
struct EnumNames;  // specialise with: static constexpr std::array<std::pair<E, const char*>, N> kNames

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string KindName() { return "enum"; }
    static bool Read(const Value& v, E& out, FieldContext& ctx) {
        // A number is cast without a lookup in kNames, so it may be one that has no name. Write
        // then falls back to the number, which this branch reads again.
        if (v.IsInt()) {
            out = static_cast<E>(v.AsInt());
            return true;
        }
        if (v.IsString()) {
            // The match is exact and case-sensitive; the first entry wins if a name is listed
            // twice.
            for (const auto& [value, name] : EnumNames<E>::kNames)
                if (v.AsString() == name) {
                    out = value;
                    return true;
                }
            std::string names;
            for (const auto& entry : EnumNames<E>::kNames) names += std::string(names.empty() ? "" : ", ") + entry.second;
            ctx.Error("unknown value \"" + v.AsString() + "\"; expected one of " + names);
            return false;
        }
        return detail::TypeError(ctx, "an enumeration name", v), false;
    }
    // If two names share a value, the first one listed is written.
    static Value Write(E e) {
        for (const auto& [value, name] : EnumNames<E>::kNames)
            if (value == e) return Value(name);
        return Value(static_cast<int>(e));
    }
};

}  // namespace engine
