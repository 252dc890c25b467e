// Colour gradients: colour keys and alpha keys at times 0..1, evaluated at a position.
//
// Evaluation rules (the sky relies on them to hit exact target colours):
// - Colour and alpha are evaluated separately, each from its own keys, sorted by time.
// - Blend mode: before the first key the first key's value, after the last key the last one's; between
//   two keys a linear blend. Between two equal keys the result is exactly that key's value, bit for bit,
//   so a stretch held by two equal keys evaluates to exactly that colour everywhere in it.
// - Fixed mode: the value of the first key whose time is at or after the position (past the last key,
//   the last key's), so each key holds from just after the previous key up to its own time.
// - No colour keys: white; no alpha keys: opaque. Positions outside 0..1 are clamped.
//
// Scene data: {"mode": "blend" | "fixed", "colorKeys": [{"time": 0, "color": "#ffcc29"}, ...],
//              "alphaKeys": [{"time": 0, "alpha": 1}, ...]}; a colour key's own alpha is ignored.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/reflect/FieldTraits.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

enum class GradientMode { Blend, Fixed };

template <>
struct EnumNames<GradientMode> {
    static constexpr std::array<std::pair<GradientMode, const char*>, 2> kNames{
        {{GradientMode::Blend, "blend"}, {GradientMode::Fixed, "fixed"}}};
};

struct GradientColorKey {
    Color color;  // alpha unused
    float time = 0;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
public:
    GradientMode mode = GradientMode::Blend;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode m = GradientMode::Blend);

    // Replaces the keys; they are sorted by time (keys of equal time keep their order) and clamped to 0..1.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    Color Evaluate(float time) const;
    // True when Evaluate gives the same colour everywhere (at most one key of each kind).
    bool IsConstant() const { return colorKeys_.size() <= 1 && alphaKeys_.size() <= 1; }

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

template <>
struct FieldTraits<Gradient> {
    static std::string KindName() { return "gradient"; }
    static bool Read(const Value& v, Gradient& out, FieldContext& ctx);
    static Value Write(const Gradient& g);
};

}  // namespace engine
