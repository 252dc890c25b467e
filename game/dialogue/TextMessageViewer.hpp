// Plays a fixed list of messages into a label, one after another, from its own start. Each message types
// out in `wordSpeed` x its UTF-16 length (linear, markup applied, never typed out); the first tap shows
// the whole message at once, the second moves on to the next one.
//
// Routines and frame hooks:
//   DisplayMessage  clears the label, then, while `wordCount` is below the message's length, starts a
//                   typing tween (logging "全文表示 完了" each time one runs to its end) and waits in
//                   WaitTime for the typing time. Without a tap `wordCount` stays 0, so the typing is
//                   restarted from the complete text every typing time (nothing visible changes, the log
//                   line repeats). After the loop (a message of length 0) NextTouch starts.
//   Update          on a fresh pointer press: if a typing tween is set (the first tap on a message), kill
//                   it uncompleted, stop WaitTime (which ends the DisplayMessage waiting on it), show the
//                   whole message and start NextTouch. Then, separately: if `wordCount` equals the
//                   message's length, mark the tap (`isTapped`).
//   NextTouch       one frame later sets `wordCount` to the length and shows the icon (so the tap that
//                   completed a message cannot also advance it), waits for `isTapped`, hides the icon and
//                   starts the next message, or marks the viewer done for good after the last one.
// "Submit" is not read. With an empty list nothing shows and taps are ignored.
#pragma once

#include <string>
#include <vector>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class TextMessageViewer : public engine::Component {
public:
    std::vector<std::string> messageList;
    float wordSpeed = 0.05f;
    engine::Ref<engine::Text> txtMessage;
    engine::EntityRef iconNextTap;
    int messageListIndex = 0;
    int wordCount = 0;
    bool isTapped = false;
    bool isDisplayedAllMessage = false;
    engine::RoutineObject waitRoutine;  // none: a default handle
    engine::Tween tween;                // none: a default handle

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;

private:
    engine::Routine DisplayMessage();
    engine::Routine WaitTime();
    engine::Routine NextTouch();
    bool HasMessage() const;
    const std::string& CurrentMessage() const;
    int CurrentLength() const;
};

}  // namespace game
