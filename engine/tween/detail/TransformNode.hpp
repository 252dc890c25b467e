// Internals: making a node that acts on a transform (bound to its entity, matched by the transform).
#pragma once

#include "engine/scene/Entity.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine::detail {

template <class Node>
Node& MakeTransformNode(TweenSystem& system, Transform& transform, float duration) {
    Node& node = system.Make<Node>();
    node.transform = &transform;
    node.duration = duration;
    node.owner = EntityRef(&transform.entity());
    node.target_ = &transform;
    return node;
}

}  // namespace engine::detail
