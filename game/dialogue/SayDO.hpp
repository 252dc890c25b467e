// The game's story command for one spoken line ("SayDO", category "Narrative"). It fades the speech
// panel in, types the line into the panel's label, shows the next-tap icon, waits for a tap or
// "Submit", then fades the line out (or dims it and leaves it behind) and lets the story go on. The
// whole line is also written at once into `targetTextObject`.
//
// What runs when:
//   Start    (the flowchart's start step) `canvas` = the Canvas of `sayCanvas`, sorting order 1.
//   OnEnter  1. `txtMessage` gets font size `txtSize` and the text "".
//            2. `sayPanel`'s and `kuti`'s images fade to 1 in 0.5 s; 3. `txtMessage`'s alpha to 1 in 0.1 s.
//            4. The line is `text` with the story's "{$Name}" references substituted.
//            5. Without `targetTextObject` the story goes on at once and nothing else happens (the fades
//               run on, the panel is not activated, nothing is typed).
//            6. `targetTextObject`'s label or input field gets the whole line.
//            7. `sayPanel` is activated. 8. The line types into `txtMessage` in `wordSpeed` x its UTF-16
//               length (markup included, never typed out), linearly; when done, NextTouch starts.
//            Taps while typing do nothing: a line cannot be skipped.
//   NextTouch  one frame later the icon fades to 1 in 0.2 s; then it waits for a frame in which the
//            pointer or "Submit" went down. With `clicktoNext` the icon (0.2 s), panel, `kuti` and text
//            (0.5 s) fade to 0, the story goes on when the text fade ends, and 0.5 s after the tap the
//            label is set to " ". Without it the canvas drops to sorting order 0, the icon, panel and
//            `kuti` fade to 0.4 and the text to 0.6, and the story goes on when the text fade ends.
// From the end of the typing until the answer, the routine claims each next frame's press
// (Input::ClaimNextPress), so the tap or Enter that answers the line presses no button and reaches no
// scene object under it.
// Fades other than the typing use the tweens' default easing. The routine runs on the flowchart's
// component, so it stops with the flowchart. If the story stops the block while the line is shown,
// the typing and the wait for the tap end there (the fades already started run on).
//
// Loading refuses a SayDO without `txtMessage`, or whose `iconNextTap`, `sayPanel` or `kuti` lacks an
// Image or whose `sayCanvas` lacks a Canvas, with the story file and place, rather than failing while
// the story runs. `targetTextObject` may be empty (a pass-through line).
#pragma once

#include <string>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/story/Command.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Canvas;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class SayDO : public engine::Command {
public:
    engine::EntityRef targetTextObject;
    engine::StoryText text;
    std::string description;  // notes for authors, never read
    engine::Ref<engine::Text> txtMessage;
    int txtSize = 40;
    float wordSpeed = 0.05f;
    engine::EntityRef iconNextTap;
    engine::EntityRef sayPanel;
    engine::EntityRef sayCanvas;
    engine::EntityRef kuti;
    bool clicktoNext = true;
    engine::Ref<engine::Canvas> canvas;  // set at start

    static void Register(engine::TypeRegistry& registry);

    bool Validate(engine::StoryLoadContext& load) override;
    void Start() override;
    void OnEnter() override;
    void OnStopped() override;
    std::string GetSummary() const override;

private:
    engine::Routine NextTouch();
    void FadeAll(float imageAlpha, float textAlpha, float textSeconds);

    engine::Tween typing_;
    engine::RoutineObject nextTouch_;
};

}  // namespace game
