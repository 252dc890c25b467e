// The fishing hook: a trigger volume that marks a free fish ("Fish") as catchable ("catchFish") while it
// is inside, unless the trip has been asked to stop. A catchable fish that leaves got away and is free
// again; a fish that leaves while tagged "getFish" has been taken.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class Fishing;

class FishingHari : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    bool canFishing = false;
    engine::Ref<Fishing> fishingScript;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
