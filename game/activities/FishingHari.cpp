// The hook's side of the catch protocol: entity tags "Fish", "catchFish" and "getFish".
#include "game/activities/FishingHari.hpp"

#include "engine/app/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "game/activities/Fishing.hpp"

namespace game {

void FishingHari::Register(engine::TypeRegistry& registry) {
    registry.Add<FishingHari>("FishingHari")
        .Field("canFishing", &FishingHari::canFishing, {.sceneSettable = false})
        .Field("fishingScript", &FishingHari::fishingScript);
}

void FishingHari::OnTriggerEnter(engine::Collider& other) {
    engine::Entity& fish = other.entity();
    // Without a trip controller there is no stop to honour.
    bool stopping = fishingScript && fishingScript->stopFishing;
    if (!fish.CompareTag("Fish") || stopping) return;
    canFishing = true;
    engine::Log("釣れる");
    fish.SetTag("catchFish");
}

void FishingHari::OnTriggerExit(engine::Collider& other) {
    engine::Entity& fish = other.entity();
    if (fish.CompareTag("catchFish")) {
        canFishing = false;
        engine::Log("逃げられた");
        fish.SetTag("Fish");
    } else if (fish.CompareTag("getFish")) {
        canFishing = false;
        engine::Log("釣れた");
    }
}

}  // namespace game
