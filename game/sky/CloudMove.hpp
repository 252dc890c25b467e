// One drifting cloud: from its start it moves to x = -3 over `time` seconds while it fades in to alpha 0.2
// over 3 s, holds for `time` - 6 s and fades out over 3 s; when the fade-out ends it destroys its entity,
// so it vanishes at x = -3, `time` seconds after it appeared. Both fades and the move use the default
// easing. `time` below 6 s leaves no hold (the wait is then empty).
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class SpriteRenderer;
class TypeRegistry;
}  // namespace engine

namespace game {

class CloudMove : public engine::Component {
public:
    float time = 10;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;

private:
    void deleteCloud();

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
};

}  // namespace game
