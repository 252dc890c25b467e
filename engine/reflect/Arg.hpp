// The one argument that an operation called by name may take: nothing, a bool, an int, a float, a
// string or an entity. Scene data, UI events, animation events and the story all call through it.
#pragma once

#include <string>

#include "engine/scene/Ref.hpp"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Entity };

const char* ArgKindName(ArgKind kind);

struct Arg {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    EntityRef e;

    static Arg None() { return {}; }
    static Arg Bool(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; return a; }
    static Arg Int(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; return a; }
    static Arg Float(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; return a; }
    static Arg String(std::string v) { Arg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
    static Arg Entity(EntityRef v) { Arg a; a.kind = ArgKind::Entity; a.e = v; return a; }

    // Converts for a parameter of kind `to`: numbers convert between int and float, numeric text converts
    // to numbers, anything converts to None (the argument is dropped). Values are checked, never wrapped:
    // a float or a numeric text becomes an int only when it is a whole number within the int range. Returns
    // false when it cannot, and for a number that does not fit says why in `whyNot`
    // ("2147483648 is outside the range of int, -2147483648 to 2147483647").
    bool ConvertTo(ArgKind to, Arg& out, std::string* whyNot = nullptr) const;
    std::string ToString() const;
};

}  // namespace engine
