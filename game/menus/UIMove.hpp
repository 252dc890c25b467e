// The menu bar that slides down out of view and back up, fading its companion panel along, and swaps
// its open and close buttons when a slide ends.
//
//   MenuMoveDown  slide `panel` to (0, -100) in 0.3 s (in-out-quad), then fade `panel2`'s canvas group
//                 to 0 in 0.2 s; then ButtonOnOff.
//   MenuMoveUp    fade `panel2`'s canvas group to 1 in 0.1 s, then slide `panel` to (0, 140) in 0.4 s
//                 (in-out-quad); then ButtonOnOff.
//   ButtonOnOff   flips the active flag of `closebutton`, then of `openbutton`, then clears UIMovingNow.
//
// Neither move looks at UIMovingNow first: a second call during a slide starts a second sequence at
// once, and each one flips the buttons when it ends (so two calls in a row leave them as they were).
// UIMovingNow is shared by every UIMove and read by no one; Start clears it.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace game {

class UIMove : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;  // of `panel`, taken at start
    engine::EntityRef panel;
    engine::EntityRef panel2;  // carries the canvas group that fades
    engine::EntityRef closebutton;
    engine::EntityRef openbutton;

    static bool UIMovingNow;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void MenuMoveDown();
    void MenuMoveUp();

private:
    void ButtonOnOff();
    engine::RectTransform* PanelRect();
};

}  // namespace game
