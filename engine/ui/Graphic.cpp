/*
 * Answers how and whether a graphic shows by asking its entity, its ancestors and their canvas
 * groups on each call, keeping only the rectangle between calls.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/scene/Entity.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    std::uint64_t version = entity().scene().structureVersion();
    // The kept pointer, null included, stands until the scene's structure version moves on.
    if (rectVersion_ != version) {
        rect_ = entity().GetComponent<RectTransform>();
        rectVersion_ = version;
    }
    return rect_;
}

Canvas* Graphic::canvas() const { return entity().GetComponentInParent<Canvas>(); }

float Graphic::EffectiveAlpha() const { return color.a * CombinedGroupState(entity()).alpha; }

bool Graphic::IsShown() const { return isActiveAndEnabled() && IsUnderLiveCanvas(entity()); }

}  // namespace engine
