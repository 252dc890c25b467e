// Spawns drifting clouds inside the area its entity's sprite covers, one after each random wait. The day
// cycle rewrites the wait bounds at every day end; a wait that is already running keeps its length.
//
// At start it starts its spawning routine, which at once draws the first wait (a real in [minValue,
// maxValue] as the bounds stand then), and logs "雲発生". After each wait one cloud is spawned: x and y
// drawn within the sprite's world bounds around the spawner's position, 5 units nearer the camera than
// the spawner (z - 5), scaled uniformly by a real in [0.1, 0.6]. Then the next wait is drawn.
#pragma once

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Template.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class CloudMake : public engine::Component {
public:
    engine::TemplateRef newTemplate;
    float minValue = 0;
    float maxValue = 0;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;

private:
    engine::Routine SpawnClouds();
    void SpawnCloud();

    engine::RoutineObject spawning_;
};

}  // namespace game
