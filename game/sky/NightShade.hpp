// Night falling on the island: every sprite under this entity is tinted towards `nightColor` while the
// day cycle says it is night, fading over `seconds` from the frame of a dusk or a dawn, like the stars.
// Only the sprites' red, green and blue are written, so their own alpha fades run on untouched. What the
// fire lights (the fire itself, the avatar, the props beside it) carries no shade and stays bright.
//
// What runs when:
//   Start   the shade is at once full at night and none by day (no fade at a start).
//   Update  the shade moves towards the day cycle's night by deltaTime / `seconds`, then every sprite
//           renderer under the entity, its own included, takes white blended towards `nightColor` by it.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class NightShade : public engine::Component {
public:
    engine::Color nightColor{0.42f, 0.47f, 0.7f, 1.0f};
    float seconds = 2;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;

    float shade() const { return shade_; }

private:
    void Apply(engine::Entity& e, engine::Color tint) const;

    float shade_ = 0;  // 0 by day, 1 at night
};

}  // namespace game
