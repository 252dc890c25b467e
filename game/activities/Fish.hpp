// A short-lived fish spawned by a spawner: it waits, turns towards and swims to the destination it was
// given, lingers there wobbling, then swims off to a fixed region of the world and destroys itself.
//
// When things happen: Start draws the swim-in time d from [2, 5] s and the first wait w from
// [minValue, maxValue], and takes the destination's world position then (a destination that moves later
// is not followed). After w it turns over 0.5 s and swims in over d (in-quad); CanGetFish lingers
// [RminValue, RmaxValue] s; RemoveFish swims to x in [-20, -15], y in [2, 2.5], z in [2.5, 3.5] (world)
// over 5 s (in-quad); deleteFish destroys the entity. Every sequence is bound to the fish's entity.
// A fish tagged "getFish" (being caught) kills every tween on its transform in its Update, so a tag set
// before the frame's Update stops it in that frame, before the tweens step.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/activities/IMove.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class Fish : public engine::Component, public IMove {
public:
    static void Register(engine::TypeRegistry& registry);

    void SetTarget(engine::Transform& newTarget) override;

    void Start() override;
    void Update() override;

    void CanGetFish();
    void RemoveFish();
    void deleteFish();

private:
    float minValue = 0;
    float maxValue = 0;
    float RminValue = 0;
    float RmaxValue = 0;
    engine::Ref<engine::Transform> target;
};

}  // namespace game
