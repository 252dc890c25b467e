// The big bird, summoned through the thinking prompt. A tap with enough nuts in hand walks the avatar
// over (4 s), throws it a nut, spends the nuts on arrival, walks back (4 s) and shrinks the bird away;
// its entity is then inactive until it is summoned again.
//
// The timeline from the tap: arrival and Feeding at 4 s (the nuts are spent then, not at the tap; a
// count that fell below the price meanwhile spends nothing and the show goes on), Back at 8.5 s,
// FinishFromBird at 12.5 s, the bird gone and the touch blocker down at 13.5 s.
#pragma once

#include "engine/anim/Animator.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/Counter.hpp"
#include "game/interaction/Clickable.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class Bigbird : public engine::Component, public Clickable {
public:
    static void Register(engine::TypeRegistry& registry);

    engine::EntityRef fadePanel;
    engine::Ref<Counter> counter;
    int needKinomi = 0;
    engine::EntityRef KinomiObj;
    engine::EntityRef posKinomiObj;
    engine::EntityRef posForBird;
    engine::EntityRef player;
    engine::EntityRef visual;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> birdanimator;
    engine::EntityRef posFirePlayer;
    engine::EntityRef posBirdPlayer;

    void Clicked() override;
    void Feeding();
    void Back();
    void FinishFromBird();

    void Start() override;
};

}  // namespace game
