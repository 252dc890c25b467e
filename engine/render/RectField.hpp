// Rectangles in scene data: [x, y, width, height] (a camera's viewport, normalised). One definition for
// every layer that has rectangle fields, so that the reader is the same everywhere.
#pragma once

#include "engine/reflect/FieldTraits.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

template <>
struct FieldTraits<Rect> {
    static std::string KindName() { return "rect"; }
    static bool Read(const Value& v, Rect& out, FieldContext& ctx) {
        float c[4];
        if (!detail::ReadVector(v, c, 4, ctx)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    static Value Write(Rect r) {
        Value a = Value::MakeArray();
        a.PushBack(r.x);
        a.PushBack(r.y);
        a.PushBack(r.width);
        a.PushBack(r.height);
        return a;
    }
};

}  // namespace engine
