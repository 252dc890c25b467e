// Shows one line that the story has put into another label (`sayText`): ViewText, called by name from
// the story, opens `sayPanel` and types the line into `txtMessage` in a fixed 2 s (the tweens' default
// easing, markup applied). A tap closes it, from the frame after the icon shows on.
//
//   ViewText   clears `isTapped` and the label, activates the panel, starts the typing, starts NextTouch.
//   NextTouch  one frame later: `wordCount` = the length of `sayText`'s text and the icon shows; waits for
//              `isTapped`; then empties `sayText`, kills the typing uncompleted, hides icon and panel.
//   Update     on a fresh pointer press, marks the tap when `wordCount` equals the length of `sayText`'s
//              current text. So a tap in the frame of ViewText (or the next, before NextTouch has
//              counted) does not close the line, and neither does one while `sayText` was changed to a
//              text of another length.
// "Submit" is not read.
#pragma once

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class TextMessageViewerForFlowchart : public engine::Component {
public:
    engine::Ref<engine::Text> txtMessage;
    engine::Ref<engine::Text> sayText;
    int wordCount = 0;
    engine::EntityRef iconNextTap;
    bool isTapped = false;
    engine::Tween tween;  // none: a default handle
    engine::EntityRef sayPanel;

    static void Register(engine::TypeRegistry& registry);

    void Update() override;
    void ViewText();

private:
    engine::Routine NextTouch();
    int SayTextLength() const;
};

}  // namespace game
