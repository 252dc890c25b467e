/*
 * Evaluates colour and alpha keys at a position and converts gradients to and from scene data.
 * SetKeys clamps and sorts the keys, and Evaluate relies on that order when it passes each kind of
 * key to EvaluateKeys. Reading collects both key lists first and builds the Gradient through the
 * same SetKeys, so loaded keys obey the same order. A read goes on after a fault to report further
 * ones, but then fails as a whole.
 */
#include "engine/render/Gradient.hpp"

#include <algorithm>

namespace engine {

namespace {

// The value of sorted keys at `t`, following the blend and fixed rules in the header. `get` reads a
// key's value, `blend` mixes two values.
template <class Key, class Get, class Blend>
auto EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Blend blend) {
    // The keys must not be empty, which Evaluate checks before each call. These two returns also
    // leave t strictly between the first and the last time.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // The search ends inside the list because the last key's time is above t. It stops at the
    // first key at or after t, so the key before it lies strictly earlier.
    std::size_t next = 1;
    while (keys[next].time < t) ++next;
    const Key& a = keys[next - 1];
    const Key& b = keys[next];
    if (mode == GradientMode::Fixed || get(a) == get(b)) return get(b);
    // The divisor is above zero even when keys share a time, since a.time < t <= b.time. Keys at
    // 0.2 and 0.6 with t = 0.3 give f = 0.25. Two keys both at 0.5 make a hard step: t = 0.5
    // reaches the first of them, and anything just above starts from the second.
    float f = (t - a.time) / (b.time - a.time);
    return blend(get(a), get(b), f);
}

// Only NaN differs from itself. std::clamp would hand it back, and a NaN time would break the
// ordering the sort needs.
float Clamp01(float t) { return t != t ? 0.0f : std::clamp(t, 0.0f, 1.0f); }

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode m)
    : mode(m) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Clamping comes before sorting, so keys given at 1.5 and then 1.2 both land on 1 and keep
    // that order, which makes the 1.2 key the last one.
    for (auto& k : colorKeys) k.time = Clamp01(k.time);
    for (auto& k : alphaKeys) k.time = Clamp01(k.time);
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    float t = Clamp01(time);
    // A kind without keys leaves its part of this default untouched.
    Color out = Color::White();
    if (!colorKeys_.empty()) {
        // Compare and blend only r, g, b: the colour keys' alpha plays no part.
        struct Rgb {
            float r, g, b;
            bool operator==(const Rgb&) const = default;
        };
        Rgb c = EvaluateKeys(
            colorKeys_, t, mode, [](const GradientColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; },
            [](Rgb a, Rgb b, float f) {
                return Rgb{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
            });
        out.r = c.r;
        out.g = c.g;
        out.b = c.b;
    }
    if (!alphaKeys_.empty()) {
        out.a = EvaluateKeys(
            alphaKeys_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; },
            [](float a, float b, float f) { return a + (b - a) * f; });
    }
    return out;
}

namespace {

bool ReadTime(const Value& key, float& out, FieldContext& ctx) {
    const Value* t = key.Find("time");
    if (!t) {
        ctx.Error("a gradient key needs a \"time\" from 0 to 1");
        return false;
    }
    FieldPointerGuard g(ctx, "time");
    if (!FieldTraits<float>::Read(*t, out, ctx)) return false;
    // Scene data is held to the range here, while SetKeys quietly clamps keys that come from code.
    if (out < 0 || out > 1) {
        ctx.Error("a gradient key's time lies from 0 to 1");
        return false;
    }
    return true;
}

// Reads an array of key objects with "time" and one value member.
template <class Key, class ReadValue>
bool ReadKeys(const Value& gradient, const char* member, const char* valueName, std::vector<Key>& out,
              FieldContext& ctx, ReadValue readValue) {
    const Value* keys = gradient.Find(member);
    // A missing member is no fault: the list stays empty and Evaluate uses the default for that
    // kind.
    if (!keys) return true;
    FieldPointerGuard g(ctx, member);
    if (!keys->IsArray()) return detail::TypeError(ctx, "an array of keys", *keys), false;
    bool ok = true;
    for (std::size_t i = 0; i < keys->Size(); ++i) {
        FieldPointerGuard gi(ctx, std::to_string(i));
        const Value& k = (*keys)[i];
        if (!k.IsObject()) {
            detail::TypeError(ctx, "a key object", k);
            ok = false;
            continue;
        }
        Key key;
        // An unknown member fails the read, but the key's known members are still checked so that
        // their faults are reported too.
        for (const auto& [name, _] : k.Members())
            if (name != "time" && name != valueName) {
                ctx.Error("unknown member '" + name + "' of a gradient key; expected time and " + valueName);
                ok = false;
            }
        const Value* value = k.Find(valueName);
        if (!value) {
            ctx.Error(std::string("a gradient key needs a \"") + valueName + "\"");
            ok = false;
            continue;
        }
        // ReadTime's own pointer guard has ended before the value's guard opens, so "time" and the
        // value name sit side by side under the key's index.
        bool keyOk = ReadTime(k, key.time, ctx);
        FieldPointerGuard gv(ctx, valueName);
        // The value is read first in this expression, so a bad time does not hide a bad value.
        keyOk = readValue(*value, key, ctx) && keyOk;
        if (keyOk) out.push_back(key);
        else ok = false;
    }
    return ok;
}

}  // namespace

// Leaves `out` untouched unless the whole gradient reads without a fault, so a failed read keeps
// the previous gradient.
bool FieldTraits<Gradient>::Read(const Value& v, Gradient& out, FieldContext& ctx) {
    if (!v.IsObject()) return detail::TypeError(ctx, "a gradient object", v), false;
    bool ok = true;
    for (const auto& [name, _] : v.Members())
        if (name != "mode" && name != "colorKeys" && name != "alphaKeys" && name != "comment") {
            FieldPointerGuard g(ctx, name);
            ctx.Error("unknown member '" + name + "'; a gradient has mode, colorKeys and alphaKeys");
            ok = false;
        }
    GradientMode mode = GradientMode::Blend;
    if (const Value* m = v.Find("mode")) {
        FieldPointerGuard g(ctx, "mode");
        ok = FieldTraits<GradientMode>::Read(*m, mode, ctx) && ok;
    }
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // The call stands left of `&& ok` so that it runs even after an earlier fault; swapped, the
    // first fault would skip the remaining members.
    ok = ReadKeys(v, "colorKeys", "color", colors, ctx,
                  [](const Value& value, GradientColorKey& key, FieldContext& c) {
                      return detail::ReadColor(value, key.color, c);
                  }) && ok;
    ok = ReadKeys(v, "alphaKeys", "alpha", alphas, ctx,
                  [](const Value& value, GradientAlphaKey& key, FieldContext& c) {
                      if (!FieldTraits<float>::Read(value, key.alpha, c)) return false;
                      if (key.alpha < 0 || key.alpha > 1) {
                          c.Error("alpha lies from 0 to 1");
                          return false;
                      }
                      return true;
                  }) && ok;
    if (!ok) return false;
    out = Gradient(std::move(colors), std::move(alphas), mode);
    return true;
}

// Writes the mode and both key arrays even when they are empty. Keys go out in their sorted order
// with clamped times, not as they were first given.
Value FieldTraits<Gradient>::Write(const Gradient& g) {
    Value out = Value::MakeObject();
    out.Set("mode", FieldTraits<GradientMode>::Write(g.mode));
    Value colors = Value::MakeArray();
    for (const auto& k : g.colorKeys()) {
        Value key = Value::MakeObject();
        key.Set("time", k.time);
        Value c = Value::MakeArray();
        // The key's alpha is left out, as Evaluate takes opacity from the alpha keys alone.
        c.PushBack(k.color.r);
        c.PushBack(k.color.g);
        c.PushBack(k.color.b);
        key.Set("color", std::move(c));
        colors.PushBack(std::move(key));
    }
    out.Set("colorKeys", std::move(colors));
    Value alphas = Value::MakeArray();
    for (const auto& k : g.alphaKeys()) {
        Value key = Value::MakeObject();
        key.Set("time", k.time);
        key.Set("alpha", k.alpha);
        alphas.PushBack(std::move(key));
    }
    out.Set("alphaKeys", std::move(alphas));
    return out;
}

}  // namespace engine
