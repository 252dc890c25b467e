/*
 * Runs an endless spawning routine: Start launches it, and each pass waits a random time and then
 * calls SpawnOne, which creates, aims, places and scales one copy.
 */
#include "game/exploration/SpawnFish.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/activities/IMove.hpp"

namespace game {

void SpawnFish::Register(engine::TypeRegistry& registry) {
    registry.Add<SpawnFish>("SpawnFish")
        .Field("fishTemplate", &SpawnFish::fishTemplate)
        .Field("target", &SpawnFish::target)
        .Field("minValue", &SpawnFish::minValue)
        .Field("maxValue", &SpawnFish::maxValue);
}

void SpawnFish::Start() {
    engine::StartRoutine(*this, SpawnRoutine());
    engine::Log("魚発生");
}

engine::Routine SpawnFish::SpawnRoutine() {
    while (true) {
        // The range is read again on each pass, so a change to minValue or maxValue counts from
        // the next draw.
        co_await engine::WaitSeconds{runtime().random().Range(minValue, maxValue)};
        SpawnOne();
    }
}

void SpawnFish::SpawnOne() {
    auto* sprite = entity().GetComponent<engine::SpriteRenderer>();
    // Without a sprite the area shrinks to a point and both offsets come out as 0.
    engine::Vector3 size = sprite ? sprite->bounds().size : engine::Vector3::Zero();
    engine::Vector3 position = transform().position();
    engine::Random& random = runtime().random();
    // A sprite 8 units wide gives dx between -4 and 4.
    float dx = random.Range(-size.x / 2, size.x / 2);
    float dy = random.Range(-size.y / 2, size.y / 2);
    engine::Entity* fish = entity().scene().Spawn(fishTemplate);
    // Both offsets are already drawn here, so a failed spawn still uses up two random numbers.
    if (fish == nullptr) return;
    if (auto* move = fish->GetComponent<IMove>(); move != nullptr && target) move->SetTarget(*target);
    fish->transform().SetPosition({position.x + dx, position.y + dy, position.z - kDepthOffset});
    float scale = random.Range(kMinScale, kMaxScale);
    fish->transform().SetLocalScale({scale, scale, scale});
}

}  // namespace game
