// The resting avatar's expressions: it sits down and falls asleep after a while without input, stands
// up again on input, and offers the smiles, meals, drinks and the thinking face that the campfire
// activities call by name. NoTouch and CanTouch, called from the avatar's animation clips, show and hide
// the touch blocker while a clip must not be interrupted.
//
// Every frame (Update), with the animator's state of the previous animation step:
// - idle means the state is "idleTree", "sitTree" or "down";
// - idle and no pointer press this frame (UI presses count): the idle clock runs; past `idleTime`, or at
//   once after a meal or drink, "isSitting" is set, and past `sleepTime` (in such a frame only) with the
//   pillow active by its own flag, "isSleeping" too; both comparisons strict;
// - otherwise the clock goes back to 0 and, once the avatar has sat down since start, "isSitting" and
//   "isSleeping" are cleared. Before the first sit nothing is written, so other code keeps the bools.
// The controller steps after LateUpdate, so a bool set here changes the state in the same frame.
#pragma once

#include "engine/anim/Animator.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class FaceChange : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    engine::EntityRef visual;
    float idleTime = 10;
    float sleepTime = 20;
    engine::EntityRef fadePanel;

    void FaceThinking();
    void FaceSmiling();
    void FaceSmilingOff();
    void FaceEating();
    void EatMaro();
    void Drink();

    void Start() override;
    void Update() override;

private:
    void NoTouch();
    void CanTouch();
    void SetBool(const char* name, bool value);
    void Play(const char* state);

    engine::Ref<engine::Animator> animator;
    // Kept in double: summed frame steps then land on the frame the game time says.
    double time = 0;
    bool sittingNow = false;
    bool eatingNow = false;
    engine::EntityRef makuraObj;
};

}  // namespace game
