// The pot over the fire. A tap with stamina below its cap and enough fish puts a fish into the pot,
// walks the avatar over to eat, refills stamina to the cap and walks it back.
//
// The timeline from the tap: the fish goes in (4.5 s); Walking to the pot (2 s, default easing);
// Eating at 6.5 s starts the refill routine and logs; Back at 9.5 s (2 s walk); Finish at 11.5 s drops
// the touch blocker. The refill adds 1 stamina point per frame, first at once, until stamina reaches
// the cap; it does not clamp (99.5 of 100 ends at 100.5) and runs on past Back when it needs longer.
#pragma once

#include "engine/anim/Animator.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/Counter.hpp"
#include "game/interaction/Clickable.hpp"
#include "game/interaction/FaceChange.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class Nabe : public engine::Component, public Clickable {
public:
    static void Register(engine::TypeRegistry& registry);

    engine::EntityRef fadePanel;
    engine::Ref<Counter> counter;
    int needFish = 0;
    engine::Ref<FaceChange> faceChange;
    engine::EntityRef FishObj;
    engine::EntityRef posFishObj;
    engine::EntityRef posToNabeFishObj;
    engine::EntityRef posNabe;
    engine::EntityRef player;
    engine::EntityRef visual;
    engine::Ref<engine::Animator> animator;
    engine::EntityRef posFirePlayer;
    engine::EntityRef posNabePlayer;

    void Clicked() override;
    void Walking();
    void Eating();
    void Back();
    void Finish();

    void Start() override;

private:
    engine::Routine Refill();
};

}  // namespace game
