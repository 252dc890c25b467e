/*
 * Combines nested groups by walking from an entity to the top of its tree, folding each enabled
 * group into one GroupState. With no enabled group the defaults stand: alpha 1, interactable,
 * blocking raycasts.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

void CanvasGroup::Register(TypeRegistry& registry) {
    registry.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Op("SetAlpha", &CanvasGroup::SetAlpha);
}

bool FoldGroup(GroupState& state, const CanvasGroup& group) {
    state.alpha *= group.alpha;
    state.interactable = state.interactable && group.interactable;
    state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
    return group.ignoreParentGroups;
}

GroupState CombinedGroupState(const Entity& entity) {
    GroupState state;
    for (const Entity* e = &entity; e != nullptr; e = e->parent()) {
        bool stop = false;
        for (const auto& component : e->components()) {
            const auto* g = ComponentAs<CanvasGroup>(*component);
            // FoldGroup stands left of the || so that it runs even when stop is already true; two
            // groups of alpha 0.5 on one entity therefore give 0.25.
            if (g && g->enabled()) stop = FoldGroup(state, *g) || stop;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
