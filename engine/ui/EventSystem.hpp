// The event system turns input into UI actions, once a frame in its Update (put it first in the scene so
// that presses are handled before other components' Update). In this order:
//   1. pointer: when the primary pointer goes down, the topmost raycast target under it is found; the
//      nearest selectable on it or above it, if interactable, takes the focus and is pressed (a button
//      runs onClick, a toggle flips, a slider jumps to the point). A press that hits UI without an
//      interactable selectable is swallowed (a selectable that is not interactable hears OnLockedPress);
//      the focus stays where it was. While the pointer is held,
//      a pressed slider follows it.
//   2. typed text and the editing keys (Backspace, Delete, Left, Right, Home, End) go to the focused
//      input field;
//   3. arrow keys (Up, Down, Left, Right) move the focus (see Selectable); with nothing focused they focus
//      `firstSelected`;
//   4. "Submit" presses the focused element (button, toggle, input field) if it is interactable.
// A press claimed through Input::ClaimNextPress (a spoken line waiting for its answer) is left alone:
// neither the pointer nor "Submit" reaches any element in that frame.
// `firstSelected` also takes the focus at start when nothing has it. The focus itself lives in UiSystem,
// so code can move it with or without an event system in the scene.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class EventSystem : public Component {
public:
    EntityRef firstSelected;

    static void Register(TypeRegistry& registry);
    void Start() override;
    void Update() override;

private:
    void HandlePointer();
    void HandleNavigation();
    Ref<Selectable> dragging_;
};

}  // namespace engine
