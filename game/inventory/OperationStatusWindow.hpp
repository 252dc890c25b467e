// The status window of the story scenes: a pause menu with pages. "Start" (or the close control) toggles
// it; each toggle negates the story's "PauzingNow" from its own current value, flips the window from its
// own active flag, and shows page 0 with the UI focus on the first child of its "MenuArea". "Start" is
// ignored while the story's "TalkingNow" is true; CloseWindow still toggles then.
//
// Every frame (Update): read "TalkingNow" into talkingNow; if it is false and "Start" went down in this
// frame, toggle. The class-wide copies are this component's own; other components read the story's variables.
#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Flowchart;
class TypeRegistry;
}  // namespace engine

namespace game {

class OperationStatusWindow : public engine::Component {
public:
    engine::Ref<engine::Flowchart> flowchart;
    static bool pauzingNow;
    static bool talkingNow;
    engine::EntityRef propertyWindow;
    std::vector<engine::EntityRef> windowLists;  // entry 0 is the page every toggle resets to

    static void Register(engine::TypeRegistry& registry);

    void Update() override;

    void CloseWindow();
    // Shows `window` and hides every other listed page (the focus is cleared as it is shown), then
    // focuses the first child of `window`'s "MenuArea", listed or not. With no pages listed, nothing.
    void ChangeWindow(engine::EntityRef window);

private:
    void ReadTalking();
    void Toggle();
};

}  // namespace game
