// A picture-book page that fades in and out. Opening gives the UI focus to the page's first element;
// closing tells the story by a message once the page is gone.
//
//   OpenPage   fade `pageWindow`'s canvas group to 1 in 0.2 s, focus `firstSelect`, log "図鑑開いた".
//   ClosePage  only in a frame in which the primary pointer or "Submit" went down (a UI event of that
//              press): fade the group to 0 in 0.2 s and log "図鑑とじるメッセージ送信"; when the fade
//              completes the close routine waits one frame, sends `message` to `flowchart` and logs
//              "図鑑閉じた". So the story hears of it one frame after the page is fully transparent.
// The page is never activated or deactivated here; it counts as open at alpha 1 and closed at 0. A page
// at alpha 0 is still in place, so its group takes taps only from OpenPage until ClosePage: a closed page
// lets presses through to what lies below it. ClosePage also takes the focus off the page when it has it,
// so a later Enter does not press the hidden close button again.
#pragma once

#include <string>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Flowchart;
class TypeRegistry;
}  // namespace engine

namespace game {

class PageClose : public engine::Component {
public:
    engine::Ref<engine::Flowchart> flowchart;
    std::string message;

    static void Register(engine::TypeRegistry& registry);

    void OpenPage();
    void ClosePage();

private:
    engine::Routine CloseRoutine();
    void GiveUpFocus();

    engine::EntityRef pageWindow;   // carries the canvas group that fades
    engine::EntityRef firstSelect;
};

}  // namespace game
