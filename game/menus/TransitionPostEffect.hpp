// Drives the full-screen transition effect: the material's shader draws the picture from its float
// "_Progress"; this component only moves that value between 0 and 1, one step a frame, in a routine.
//
//   Transition2 (forward)  t from 0: while t < transitionTime, write t / transitionTime, wait one frame,
//                          add the frame's step; then write exactly 1. With transitionTime 2 at 30 fps it
//                          writes 0, 1/60, 2/60 ... 59/60 and 1 in the frame 2 s after it began.
//   Transition (back)      the mirror image: a timer from transitionTime: while the timer > 0, write
//                          timer / transitionTime, wait one frame, take the frame's step off; then write
//                          exactly 0. So it writes 1, 59/60 ... 1/60 and 0 in the frame 2 s after it began.
// Both write their last value at once when transitionTime is 0 or less. Elapsed time is compared with
// the clock's slack (Time::kEpsilon), so steady frames end on the frame of the whole duration instead of
// one frame later by rounding. The routines are started by name ("Transition", "Transition2") from scene
// events or the story; the start step does nothing. A new start does not stop a running one: both write,
// the later-started one last in each frame. "_Progress" keeps its last value between runs.
#pragma once

#include <memory>

#include "engine/render/Material.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class TransitionPostEffect : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    void StartTransition();
    void StartTransition2();

private:
    engine::Routine Transition();
    engine::Routine Transition2();
    void Write(float progress);

    std::shared_ptr<engine::Material> postEffectMaterial;
    float transitionTime = 2;
    const int _progressId = engine::Material::PropertyToId("_Progress");
};

}  // namespace game
