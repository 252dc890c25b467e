// Internals: the tween of one value through a getter and a setter, the core every property tween of
// the other layers is made of.
#pragma once

#include <functional>

#include "engine/scene/Math.hpp"
#include "engine/tween/detail/TweenNode.hpp"

namespace engine::detail {

template <class T, class Param = T>
class ValueNode final : public TweenNode {
public:
    // The values and the setter first: they are what each frame reads.
    T from{};
    T to{};
    std::function<void(Param)> set;
    std::function<T()> get;

    void Begin() override { from = get(); }
    void Apply(float e) override { set(e >= 1.0f ? to : from + (to - from) * e); }
};

template <>
inline void ValueNode<Color, Color>::Apply(float e) {
    set(e >= 1.0f ? to : Lerp(from, to, e));
}

}  // namespace engine::detail
