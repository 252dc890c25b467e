// Releases fish into the sea at random moments from random points of an area. The area is the world size
// of this entity's sprite, centred on the entity's position (not on the sprite's bounds centre).
//
// At start the spawn routine begins and "魚発生" is logged. The routine waits a time drawn from
// [minValue, maxValue] s, then spawns one copy of `fishTemplate`: offsets dx, then dy, drawn within half
// the area's width and height; the copy's IMove is handed `target`; it is placed at the offset point 5
// units along -z from the spawner, and scaled uniformly by a factor drawn from [0.06, 0.12]; then the
// next wait is drawn. The first fish comes only after the first wait. Each copy removes itself.
#pragma once

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Template.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class SpawnFish : public engine::Component {
public:
    static constexpr float kDepthOffset = 5.0f;
    static constexpr float kMinScale = 0.06f;
    static constexpr float kMaxScale = 0.12f;

    float minValue = 1;
    float maxValue = 1;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;

private:
    engine::Routine SpawnRoutine();
    void SpawnOne();

    engine::TemplateRef fishTemplate;
    engine::Ref<engine::Transform> target;
};

}  // namespace game
