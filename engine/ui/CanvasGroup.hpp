// A canvas group fades and gates a whole UI subtree. Groups nest: an element's effective alpha is the
// product of the alphas of every enabled group on it and above it, and it is interactable (or blocks
// raycasts) only if every such group says so. A group with `ignoreParentGroups` ends the walk upwards.
#pragma once

#include "engine/scene/Component.hpp"

namespace engine {

class TypeRegistry;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Register(TypeRegistry& registry);

    // For fades (tweens drive these).
    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
};

// What the groups on and above an entity allow, combined.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState CombinedGroupState(const Entity& entity);
// Folds an enabled group on one entity into `state`; true when it ends the walk upwards (once the
// entity's other groups are folded too).
bool FoldGroup(GroupState& state, const CanvasGroup& group);

}  // namespace engine
