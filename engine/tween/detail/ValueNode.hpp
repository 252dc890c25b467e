// Internals: the tween of one value through a getter and a setter, the core every property tween of
// the other layers is made of.
#pragma once

#include <functional>

#include "engine/tween/detail/TweenNode.hpp"

namespace engine::detail {

template <class T, class Param = T>
class ValueNode final : public TweenNode {
public:
    std::function<T()> get;
    std::function<void(Param)> set;
    T from{};
    T to{};

    void Begin() override { from = get(); }
    void Apply(float e) override { set(e >= 1.0f ? to : from + (to - from) * e); }
};

template <>
inline void ValueNode<Color, Color>::Apply(float e) {
    set(e >= 1.0f ? to : Lerp(from, to, e));
}

}  // namespace engine::detail
