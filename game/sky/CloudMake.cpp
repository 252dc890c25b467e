// Cloud spawning: the routine and one spawn.
#include "game/sky/CloudMake.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Runtime.hpp"

namespace game {

// Spawns clouds for as long as its routine runs: Start launches SpawnClouds, which alternates a
// random wait with one call of SpawnCloud. The wait bounds are plain fields read at each draw,
// which lets MatColorController change the cloud rate from outside without restarting the routine.
void CloudMake::Register(engine::TypeRegistry& registry) {
    registry.Add<CloudMake>("CloudMake")
        .Field("newTemplate", &CloudMake::newTemplate)
        .Field("minValue", &CloudMake::minValue)
        .Field("maxValue", &CloudMake::maxValue);
}

void CloudMake::Start() {
    spawning_ = engine::StartRoutine(*this, SpawnClouds());
    engine::Log("雲発生");
}

engine::Routine CloudMake::SpawnClouds() {
    while (true) {
        // Drawn now, so bounds written by a day end during this wait count from the next cloud on.
        float wait = runtime().random().Range(minValue, maxValue);
        co_await engine::WaitSeconds{wait};
        SpawnCloud();
    }
}

void CloudMake::SpawnCloud() {
    engine::Vector3 size;
    if (auto* sprite = entity().GetComponent<engine::SpriteRenderer>()) size = sprite->bounds().size;
    engine::Vector3 pos = transform().position();
    engine::Random& random = runtime().random();
    // Half the size to either side of the centre: a sprite 10 units wide gives dx between -5 and
    // 5.
    float dx = random.Range(-size.x / 2, size.x / 2);
    float dy = random.Range(-size.y / 2, size.y / 2);
    engine::Entity* cloud = entity().scene().Spawn(newTemplate);
    // A failed spawn costs only this cloud; the routine goes on to its next wait.
    if (cloud == nullptr) return;
    cloud->transform().SetPosition({pos.x + dx, pos.y + dy, pos.z - 5});
    // One factor for all three axes keeps the cloud's proportions.
    cloud->transform().SetLocalScale(engine::Vector3::One() * random.Range(0.1f, 0.6f));
}

}  // namespace game
