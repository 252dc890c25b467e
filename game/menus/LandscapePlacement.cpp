// The landscape place of a UI element.
#include "game/menus/LandscapePlacement.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

void LandscapePlacement::Register(engine::TypeRegistry& registry) {
    registry.Add<LandscapePlacement>("LandscapePlacement")
        .Field("landscapePosition", &LandscapePlacement::landscapePosition)
        .Field("landscapeSize", &LandscapePlacement::landscapeSize)
        .Op("Apply", &LandscapePlacement::Apply);
}

// The scene's own place serves as the portrait one, so it is read here and kept for Apply(false).
// Without a RectTransform awake_ stays false, and Apply then changes nothing.
void LandscapePlacement::Awake() {
    if (auto* rect = entity().GetComponent<engine::RectTransform>()) {
        portraitPosition_ = rect->anchoredPosition();
        portraitSize_ = rect->sizeDelta;
        awake_ = true;
    }
}

void LandscapePlacement::Apply(bool landscape) {
    // The portrait values must be in hand before the writes below replace them on the element.
    if (!awake_) Awake();
    auto* rect = entity().GetComponent<engine::RectTransform>();
    if (!rect || !awake_) return;
    // Both places are absolute, not offsets, so repeated calls do not add up.
    rect->SetAnchoredPosition(landscape ? landscapePosition : portraitPosition_);
    rect->sizeDelta = landscape ? landscapeSize : portraitSize_;
}

}  // namespace game
