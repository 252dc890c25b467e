// A UI element with a place of its own for a phone on its side: the orientation switch's event calls
// Apply with its state, and the element takes `landscapePosition` and `landscapeSize` (anchored position
// and size delta) in landscape and goes back to the scene's own ones in portrait. It keeps the companion's
// plate clear of the settings menu, which fills the landscape screen's height.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class LandscapePlacement : public engine::Component {
public:
    engine::Vector2 landscapePosition;
    engine::Vector2 landscapeSize{100, 100};

    static void Register(engine::TypeRegistry& registry);

    void Awake() override;
    void Apply(bool landscape);

private:
    engine::Vector2 portraitPosition_;
    engine::Vector2 portraitSize_;
    bool awake_ = false;
};

}  // namespace game
